/*
 * Keeps the company name in the single-row CompanySetup table. An installer registered during
 * static initialisation creates the table. Reading returns an empty text when no row exists.
 */
#include "server/session/company_name.h"

#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"

namespace {

// One row at most; no row means the name was never set.
void installCompanySetup(zelboDatabase &database) {
    ensureTable(database, "CompanySetup", false, {{"companyName", "TEXT NOT NULL DEFAULT ''"}});
}

const bool installed = registerSchemaInstaller(&installCompanySetup);

}  // namespace

std::string companyName(zelboDatabase &database) {
    SqlStatement read(database, "SELECT companyName FROM CompanySetup LIMIT 1");
    return read.step() ? read.columnText(0) : std::string();
}

void setCompanyName(zelboDatabase &database, const std::string &name) {
    // Deleting every row before the insert keeps the table at one row at most, so the LIMIT 1 read
    // sees the latest name.
    SqlStatement(database, "DELETE FROM CompanySetup").run();
    SqlStatement(database, "INSERT INTO CompanySetup (companyName) VALUES (?)").bind(1, name).run();
}
