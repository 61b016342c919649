/*
 * Reads one column of the record with the given oid through a one-row SELECT that is built from
 * the quoted table and column names.
 */
#include "server/list/list_lookup.h"

#include "common/db/sql_statement.h"
#include "common/db/sql_value.h"

std::string referencedText(zelboDatabase &database, std::string_view table, std::string_view column,
                           std::int32_t oid) {
    // Oid 0 stands for no reference, so no query runs.
    if (oid == 0) return {};
    SqlStatement select(database, "SELECT " + quoteIdentifier(column) + " FROM " + quoteIdentifier(table) +
                                      " WHERE oid = ?");
    select.bind(1, oid);
    return select.step() ? select.columnText(0) : std::string();
}
