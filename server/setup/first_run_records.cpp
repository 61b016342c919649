/*
 * Seeds a new database with the administrator, the server setup and the label settings, all inside
 * one exclusive transaction begun here. The absence of a ServerSetup record is what marks a first
 * run.
 */
#include "server/setup/first_run_records.h"

#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "server/session/password_hash.h"

namespace {

bool employeeIdExists(zelboDatabase &database, const std::string &id) {
    SqlStatement find(database, "SELECT 1 FROM Employee WHERE id = ? LIMIT 1");
    find.bind(1, id);
    return find.step();
}

Employee administrator(const std::string &password) {
    Employee admin;
    admin.id = "ADMIN";
    admin.name = "Adminstrator";
    admin.password = hashPassword(password);
    // allRights sets bits 0 to 16, which includes the login right in bit 0 of permission.
    admin.permission = allRights;
    admin.insertPermission = allRights;
    admin.updatePermission = allRights;
    admin.deletePermission = allRights;
    return admin;  // no branch, no computer restriction, messageDate unset, version 0
}

}  // namespace

bool createFirstRunRecords(zelboDatabase &database, const std::string &adminPassword) {
    database.beginExclusive();
    ServerSetup setup;
    const bool firstRun = !loadSingle(database, setup);
    if (firstRun) {
        // An existing ADMIN keeps its password; only a missing one is created.
        if (!employeeIdExists(database, "ADMIN")) {
            Employee admin = administrator(adminPassword);
            insertRecord(database, admin);
        }
        saveSingle(database, ServerSetup{8001, true, 25, 6});
    }
    BarcodeSetup labels;
    // Checked on every run, so a database that has ServerSetup but no BarcodeSetup still gets the
    // defaults.
    if (!loadSingle(database, labels)) {
        labels = defaultBarcodeSetup();
        insertRecord(database, labels);
    }
    return firstRun;
}
