#include "server/list/list_paging.h"

#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

void appendParams(SqlQuery &query, const SqlQuery &piece) {
    query.params.insert(query.params.end(), piece.params.begin(), piece.params.end());
}

SqlQuery fromWhere(const ListSelection &selection) {
    SqlQuery query(" FROM " + quoteIdentifier(selection.table) + " AS t");
    if (!selection.where.sql.empty()) {
        query.append(" WHERE ").append(selection.where.sql);
        query.params = selection.where.params;
    }
    return query;
}

// A query's text and values as one text: what its count is remembered by.
std::string countKey(const SqlQuery &query) {
    std::string key = query.sql;
    for (const SqlValue &value : query.params) {
        key += '\0';
        std::visit(
            [&](const auto &v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) key += 'n';
                else if constexpr (std::is_same_v<V, std::int64_t>) (key += 'i') += std::to_string(v);
                else if constexpr (std::is_same_v<V, double>) key.append("d").append(reinterpret_cast<const char *>(&v), sizeof v);
                else (key += std::is_same_v<V, std::string> ? 's' : 'b').append(std::to_string(v.size())).append(":").append(v.begin(), v.end());
            },
            value);
    }
    return key;
}

// Counting walks every match: a list paged through counts once for as long
// as the data stays as it was.
std::int32_t countMatches(zelboDatabase &database, const ListSelection &selection) {
    const SqlQuery from = fromWhere(selection);
    const std::string key = countKey(from);
    if (const std::optional<std::int64_t> remembered = database.rememberedCount(key))
        return static_cast<std::int32_t>(*remembered);
    SqlStatement count(database, "SELECT count(*)" + from.sql);
    count.bindValues(from.params);
    count.step();
    const std::int32_t total = count.columnInt(0);
    database.rememberCount(key, total);
    return total;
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
    appendParams(where, fragment);
}

SqlQuery listPageQuery(const ListSelection &selection, std::int32_t start, std::int32_t rows,
                       const SqlQuery &columns) {
    const SqlQuery from = fromWhere(selection);
    SqlQuery keys("SELECT t.oid" + from.sql);
    keys.params = from.params;
    keys.append(" ORDER BY ").append(selection.orderBy);
    keys.append(" LIMIT ?", std::int64_t{rows});
    keys.append(" OFFSET ?", std::int64_t{start});
    if (columns.sql.empty()) return keys;
    // The page's oids come first, from the ordering's index alone, so an
    // entry skipped on the way to the page costs no look-up of its record;
    // then only the page's records are read and joined, outer loop first
    // (CROSS JOIN keeps that order), so they come in the keys' order.
    SqlQuery query("SELECT " + columns.sql + " FROM (" + keys.sql + ") AS page CROSS JOIN " +
                   quoteIdentifier(selection.table) + " AS t ON t.oid = page.oid");
    query.params = columns.params;
    appendParams(query, keys);
    if (!selection.joins.sql.empty()) {
        query.append(" ").append(selection.joins.sql);
        appendParams(query, selection.joins);
    }
    return query;
}

ListPagePlan planListPage(zelboDatabase &database, const ListSelection &selection, const SqlQuery &columns,
                          std::int32_t start, std::int32_t pageSize) {
    ListPagePlan plan;
    plan.total = countMatches(database, selection);
    if (start < 0 || start >= plan.total) return plan;
    const std::int32_t rows = std::min(std::max<std::int32_t>(pageSize, 1), plan.total - start);
    // The offset is walked entry by entry; a page in the back half is
    // reached sooner from the end, so no page costs more than half the list.
    plan.lastFirst = start > plan.total / 2;
    if (!plan.lastFirst) {
        plan.rows = listPageQuery(selection, start, rows, columns);
        return plan;
    }
    const std::string reversed = reversedOrder(selection.orderBy);
    ListSelection walked = selection;
    walked.orderBy = reversed;
    plan.rows = listPageQuery(walked, plan.total - start - rows, rows, columns);
    return plan;
}

void reverseReplyRows(WWWconnection &connection, const std::vector<std::uint32_t> &rowStarts) {
    if (rowStarts.size() < 2) return;
    char *rows = connection.output.get() + rowStarts.front();
    const std::vector<char> walked(rows, connection.output.get() + connection.outputUsed);
    std::uint32_t end = connection.outputUsed;
    for (auto row = rowStarts.rbegin(); row != rowStarts.rend(); ++row) {
        const std::uint32_t length = end - *row;
        std::memcpy(rows, walked.data() + (*row - rowStarts.front()), length);
        rows += length;
        end = *row;
    }
}

ListPage selectListPage(zelboDatabase &database, const ListSelection &selection, std::int32_t start,
                        std::int32_t pageSize) {
    const ListPagePlan plan = planListPage(database, selection, {}, start, pageSize);
    ListPage page{plan.total, {}};
    if (!plan.rows) return page;
    SqlStatement select(database, plan.rows->sql);
    select.bindValues(plan.rows->params);
    while (select.step()) page.oids.push_back(select.columnInt(0));
    if (plan.lastFirst) std::reverse(page.oids.begin(), page.oids.end());
    return page;
}
