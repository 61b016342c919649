/*
 * Presence checks the record rules build on: each call builds a one-row SELECT, passes the table
 * and column names through quoteIdentifier, binds every value, and answers whether the first step
 * yields a row.
 */
#include "server/rules/rule_queries.h"

#include "common/db/sql_statement.h"
#include "common/db/sql_value.h"

#include <string>

bool recordExists(zelboDatabase &db, std::string_view table, std::int32_t oid) {
    // Oid 0 names no record, so no query runs.
    if (oid == 0) return false;
    SqlStatement find(db, "SELECT 1 FROM " + quoteIdentifier(table) + " WHERE oid = ?");
    find.bind(1, oid);
    return find.step();
}

bool isReferenced(zelboDatabase &db, std::string_view table, std::string_view column,
                  std::int32_t oid) {
    SqlStatement find(db, "SELECT 1 FROM " + quoteIdentifier(table) + " WHERE " +
                              quoteIdentifier(column) + " = ? LIMIT 1");
    find.bind(1, oid);
    return find.step();
}

bool valueTaken(zelboDatabase &db, std::string_view table, std::string_view column,
                std::string_view value, std::int32_t ownOid) {
    SqlStatement find(db, "SELECT 1 FROM " + quoteIdentifier(table) + " WHERE " +
                              quoteIdentifier(column) + " = ? AND oid <> ? LIMIT 1");
    // The oid <> ? clause keeps a record from clashing with its own stored value; with ownOid 0
    // every matching row counts.
    find.bind(1, value).bind(2, ownOid);
    return find.step();
}
