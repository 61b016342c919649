#include "server/list/list_paging.h"

#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"

#include <algorithm>
#include <string>

namespace {

SqlQuery fromWhere(const ListSelection &selection) {
    SqlQuery query(" FROM " + quoteIdentifier(selection.table) + " AS t");
    if (!selection.where.sql.empty()) {
        query.append(" WHERE ").append(selection.where.sql);
        query.params = selection.where.params;
    }
    return query;
}

std::int32_t countMatches(zelboDatabase &database, const ListSelection &selection) {
    const SqlQuery from = fromWhere(selection);
    SqlStatement count(database, "SELECT count(*)" + from.sql);
    count.bindValues(from.params);
    count.step();
    return count.columnInt(0);
}

// The same ordering walked from its other end: each term's direction flips.
// The orderings are the program's own ("t.x COLLATE BIG5, t.oid" or
// "t.x DESC, t.oid DESC"), so plain text work is enough.
std::string reversedOrder(std::string_view orderBy) {
    std::string reversed;
    while (!orderBy.empty()) {
        const std::size_t comma = orderBy.find(", ");
        std::string_view term = orderBy.substr(0, comma);
        orderBy = comma == std::string_view::npos ? std::string_view() : orderBy.substr(comma + 2);
        if (!reversed.empty()) reversed += ", ";
        constexpr std::string_view descending = " DESC";
        if (term.ends_with(descending)) reversed += term.substr(0, term.size() - descending.size());
        else (reversed += term) += descending;
    }
    return reversed;
}

}  // namespace

void appendCondition(SqlQuery &where, const SqlQuery &fragment) {
    if (fragment.sql.empty()) return;
    if (!where.sql.empty()) where.append(" AND ");
    where.append(fragment.sql);
    where.params.insert(where.params.end(), fragment.params.begin(), fragment.params.end());
}

SqlQuery listPageQuery(const ListSelection &selection, std::int32_t start, std::int32_t rows) {
    const SqlQuery from = fromWhere(selection);
    SqlQuery query("SELECT t.oid" + from.sql);
    query.params = from.params;
    query.append(" ORDER BY ").append(selection.orderBy);
    query.append(" LIMIT ?", std::int64_t{rows});
    query.append(" OFFSET ?", std::int64_t{start});
    return query;
}

ListPage selectListPage(zelboDatabase &database, const ListSelection &selection, std::int32_t start,
                        std::int32_t pageSize) {
    ListPage page;
    page.total = countMatches(database, selection);
    if (start < 0 || start >= page.total) return page;
    const std::int32_t rows = std::min(std::max<std::int32_t>(pageSize, 1), page.total - start);
    // The offset is walked entry by entry; a page in the back half is
    // reached sooner from the end, so no page costs more than half the list.
    const bool fromTheEnd = start > page.total / 2;
    std::string reversed;
    ListSelection walked = selection;
    if (fromTheEnd) {
        reversed = reversedOrder(selection.orderBy);
        walked.orderBy = reversed;
    }
    const SqlQuery query = listPageQuery(walked, fromTheEnd ? page.total - start - rows : start, rows);
    SqlStatement select(database, query.sql);
    select.bindValues(query.params);
    while (select.step()) page.oids.push_back(select.columnInt(0));
    if (fromTheEnd) std::reverse(page.oids.begin(), page.oids.end());
    return page;
}
