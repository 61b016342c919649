/*
 * Writes the List replies of whole small tables and of employees. codeRows reads the oid, id and
 * name of a code table in the given order, and putCodeRows writes their count and then each row,
 * with no end mark. listEmployees instead reads the client's condition and answers a refused one
 * with an empty page. Otherwise it selects the matching employees by oid and writes a count, each
 * row with its branch shown by name, then the end mark.
 */
#include "server/list/list_tables.h"

#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/list/list_lookup.h"
#include "server/list/list_request.h"
#include "server/list/list_texts.h"

#include <string>
#include <vector>

namespace {

struct CodeRow {
    std::int32_t oid = 0;
    std::string id;
    std::string name;
};

// `orderBy` is the program's ordering of the table.
std::vector<CodeRow> codeRows(zelboDatabase &database, const char *table, const char *orderBy) {
    // The table name goes through quoteIdentifier but orderBy is pasted as written; every caller
    // here passes a literal.
    SqlStatement select(database, "SELECT oid, \"id\", \"name\" FROM " + quoteIdentifier(table) + " ORDER BY " + orderBy);
    std::vector<CodeRow> rows;
    while (select.step()) rows.push_back({select.columnInt(0), select.columnText(1), select.columnText(2)});
    return rows;
}

void putCodeRows(WWWconnection &connection, const std::vector<CodeRow> &rows) {
    // The count lets the client stop reading without an end mark, which these replies do not send.
    putInt32(connection, static_cast<std::int32_t>(rows.size()));
    for (const CodeRow &row : rows) {
        putInt32(connection, row.oid);
        putText(connection, row.id);
        putText(connection, row.name);
    }
}

}  // namespace

void listBranches(WWWconnection &connection, zelboDatabase &database) {
    putCodeRows(connection, codeRows(database, "Branch", "oid"));
}

void listProductCategories(WWWconnection &connection, zelboDatabase &database) {
    // Categories sort by id in Big5 order, with oid breaking ties between equal ids.
    putCodeRows(connection, codeRows(database, "ProductCategory", "\"id\" COLLATE BIG5, oid"));
}

void listCustomerCategories(WWWconnection &connection, zelboDatabase &database) {
    putCodeRows(connection, codeRows(database, "CustomerCategory", "\"id\" COLLATE BIG5, oid"));
}

void listEmployees(WWWconnection &connection, zelboDatabase &database) {
    const std::string condition = readConditionText(connection);
    const std::optional<SqlQuery> where =
        translateClientCondition(connection, "Employee", condition, ConditionForm::standalone);
    // A refused condition gets the reply of an empty result: count 0, then the end mark.
    if (!where) return putEmptyPage(connection);

    SqlQuery query("SELECT t.oid, t.\"id\", t.\"branch\", t.\"name\" FROM \"Employee\" AS t");
    // An empty translation means no condition, so no WHERE is added.
    if (!where->sql.empty()) query.append(" WHERE ").append(where->sql);
    // The query's own text binds nothing, so the condition's parameters are all it needs.
    query.params = where->params;
    query.append(" ORDER BY t.oid");
    SqlStatement select(database, query.sql);
    select.bindValues(query.params);
    struct EmployeeRow {
        std::int32_t oid;
        std::string id;
        std::int32_t branch;
        std::string name;
    };
    std::vector<EmployeeRow> rows;
    // All rows are collected first; the branch-name lookups below run their own queries after this
    // statement has finished stepping.
    while (select.step())
        rows.push_back({select.columnInt(0), select.columnText(1), select.columnInt(2), select.columnText(3)});

    putInt32(connection, static_cast<std::int32_t>(rows.size()));
    for (const EmployeeRow &row : rows) {
        putInt32(connection, row.oid);
        putText(connection, row.id);
        // Branch 0 is shown as "所有" without a lookup; any other oid is shown by that branch's
        // name.
        putText(connection, row.branch == 0 ? std::string("所有") : referencedText(database, "Branch", "name", row.branch));
        putText(connection, row.name);
    }
    putEndMark(connection);
}
