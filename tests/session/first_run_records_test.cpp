/*
 * Checks that first-run seeding creates the administrator, the server settings and the label
 * sheet, and that a second run adds no duplicates. When only the settings rows are missing, a new
 * run recreates them and keeps the single ADMIN row with its password.
 */
#include "common/db/sql_statement.h"
#include "common/records/record_access.h"
#include "server/setup/first_run_records.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

namespace {

// Returns the first column of the first result row, or -1 when the query returns no row.
int countRows(zelboDatabase &db, const char *sql) {
    SqlStatement count(db, sql);
    return count.step() ? count.columnInt(0) : -1;
}

TEST(FirstRunRecords, CreatesAdministratorSettingsAndLabelSheetOnce) {
    TestServer server;  // has run createFirstRunRecords on an empty database
    server.withDatabase([&](zelboDatabase &db) {
        Employee admin;
        ASSERT_TRUE(loadRecord(db, server.adminOid(), admin));
        EXPECT_EQ(admin.id, "ADMIN");
        EXPECT_EQ(admin.name, "Adminstrator");
        for (std::int32_t rights : {admin.permission, admin.insertPermission, admin.updatePermission,
                                    admin.deletePermission})
            EXPECT_EQ(rights, 0x1FFFF);
        EXPECT_EQ(admin.hdsn, 0);
        EXPECT_EQ(admin.branch, 0);
        EXPECT_EQ(admin.messageDate, unsetDate);
        EXPECT_EQ(admin.version, 0);

        ServerSetup setup;
        ASSERT_TRUE(loadSingle(db, setup));
        EXPECT_EQ(setup, (ServerSetup{8001, true, 25, 6}));
        BarcodeSetup labels;
        ASSERT_TRUE(loadSingle(db, labels));
        BarcodeSetup expected = defaultBarcodeSetup();
        expected.oid = labels.oid;
        EXPECT_EQ(labels, expected);

        // A second run returns false and leaves exactly one employee and one label sheet.
        EXPECT_FALSE(createFirstRunRecords(db, "OTHER"));
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM Employee"), 1);
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM BarcodeSetup"), 1);
    });
}

TEST(FirstRunRecords, MissingSettingsDoNotDuplicateTheAdministrator) {
    TestServer server;
    server.withDatabase([&](zelboDatabase &db) {
        SqlStatement(db, "DELETE FROM ServerSetup").run();
        SqlStatement(db, "DELETE FROM BarcodeSetup").run();
        // With the settings rows gone, the run reports that it added records, yet ADMIN is not
        // inserted again.
        EXPECT_TRUE(createFirstRunRecords(db, "OTHER"));
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM Employee WHERE id = 'ADMIN'"), 1);
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM ServerSetup"), 1);
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM BarcodeSetup"), 1);
    });
    // The administrator keeps the password it had.
    EXPECT_GE(sendLogin(*server.connect(), "ADMIN", server.adminPassword()).status, 1);
}

}  // namespace
