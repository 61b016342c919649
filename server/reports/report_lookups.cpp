/*
 * Tells whether a Product row with the given oid exists by stepping a one-row query.
 */
#include "server/reports/report_lookups.h"

#include "common/db/sql_statement.h"

bool productExists(zelboDatabase &database, std::int32_t oid) {
    SqlStatement find(database, "SELECT 1 FROM Product WHERE oid = ?");
    find.bind(1, oid);
    return find.step();
}
