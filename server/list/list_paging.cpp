#include "server/list/list_paging.h"

#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"

#include <algorithm>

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
    const SqlQuery query = listPageQuery(selection, start, std::max<std::int32_t>(pageSize, 1));
    SqlStatement select(database, query.sql);
    select.bindValues(query.params);
    while (select.step()) page.oids.push_back(select.columnInt(0));
    return page;
}
