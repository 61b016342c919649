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
// as the data stays as it was, under `key`.
std::int32_t countMatches(zelboDatabase &database, const SqlQuery &from, const std::string &key) {
    if (const std::optional<std::int64_t> remembered = database.recall(key))
        return static_cast<std::int32_t>(*remembered);
    SqlStatement count(database, "SELECT count(*)" + from.sql);
    count.bindValues(from.params);
    count.step();
    const std::int32_t total = count.columnInt(0);
    database.remember(key, total);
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

// What the record at `place` of a list is remembered by.
std::string placeKey(const std::string &listKey, std::int32_t place) {
    return listKey + '@' + std::to_string(place);
}

// The records from the one with oid `oid` on (`inclusive`) or from the one
// after it, in an ordering of a column and the oid that both run the same
// way ("t.x COLLATE BIG5, t.oid", "t.x DESC, t.oid DESC"): the column
// compared with that record's value, the oid breaking ties. Written so that
// SQLite seeks the ordering's index to that record (a row value with a
// collation is not looked up in the index). Empty for other orderings.
std::optional<SqlQuery> fromRecord(const ListSelection &selection, std::int32_t oid, bool inclusive) {
    std::string_view order = selection.orderBy;
    const std::size_t comma = order.find(", ");
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view term = order.substr(0, comma);
    const std::string_view tieBreak = order.substr(comma + 2);
    constexpr std::string_view down = " DESC";
    const bool descending = term.ends_with(down);
    if (descending) term.remove_suffix(down.size());
    if (tieBreak != (descending ? "t.oid DESC" : "t.oid")) return std::nullopt;
    const std::string_view column = term.substr(0, term.find(" COLLATE "));
    if (!column.starts_with("t.") || column.size() < 3) return std::nullopt;
    const std::string value =
        "(SELECT a." + std::string(column.substr(2)) + " FROM " + quoteIdentifier(selection.table) + " AS a WHERE a.oid = ?)";
    const std::string towards = descending ? " <" : " >";
    SqlQuery condition(std::string(term) + towards + "= " + value + " AND (" + std::string(term) + towards + " " + value +
                       " OR t.oid" + towards + (inclusive ? "= ?)" : " ?)"));
    condition.params = {std::int64_t{oid}, std::int64_t{oid}, std::int64_t{oid}};
    return condition;
}

// A page far from both ends of its list is walked entry by entry to its
// place; one that starts at, or right after, a record that a page of the
// same list ended on with the same data starts from that record instead
// (the same page again, the next page). The list's own condition then only
// filters what the ordering's index yields from there, so this is done only
// where most records of the table match.
std::optional<SqlQuery> pageFromRememberedRecord(zelboDatabase &database, const ListSelection &selection,
                                                 const std::string &listKey, std::int32_t start, std::int32_t rows,
                                                 std::int32_t total, const SqlQuery &columns) {
    bool inclusive = true;
    std::optional<std::int64_t> oid = database.recall(placeKey(listKey, start));
    if (!oid) {
        oid = database.recall(placeKey(listKey, start - 1));
        inclusive = false;
    }
    if (!oid) return std::nullopt;
    const std::optional<SqlQuery> from = fromRecord(selection, static_cast<std::int32_t>(*oid), inclusive);
    if (!from) return std::nullopt;
    ListSelection walked = selection;
    SqlQuery where;
    if (!selection.where.sql.empty()) {
        const ListSelection whole{selection.table, {}, selection.orderBy};
        const SqlQuery everything = fromWhere(whole);
        if (std::int64_t{total} * 4 < countMatches(database, everything, countKey(everything))) return std::nullopt;
        // "+" keeps SQLite from taking a range of the condition over the
        // record's place for where to start in the index.
        where.append("+(").append(selection.where.sql).append(")");
        where.params = selection.where.params;
    }
    appendCondition(where, *from);
    walked.where = std::move(where);
    return listPageQuery(walked, 0, rows, columns);
}

bool farFromBothEnds(std::int32_t start, std::int32_t rows, std::int32_t total) {
    return std::min(start, total - start - rows) > rows;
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
    const SqlQuery from = fromWhere(selection);
    const std::string listKey = countKey(from) + '\x01' + std::string(selection.orderBy);
    plan.total = countMatches(database, from, listKey);
    if (start < 0 || start >= plan.total) return plan;
    const std::int32_t rows = std::min(std::max<std::int32_t>(pageSize, 1), plan.total - start);
    if (farFromBothEnds(start, rows, plan.total)) {
        plan.listKey = listKey;
        plan.start = start;
        plan.rows = pageFromRememberedRecord(database, selection, listKey, start, rows, plan.total, columns);
        if (plan.rows) return plan;
    }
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

void rememberPageEnds(zelboDatabase &database, const ListPagePlan &plan, std::int32_t rows, std::int32_t firstOid,
                      std::int32_t lastOid) {
    if (plan.listKey.empty() || rows <= 0) return;
    database.remember(placeKey(plan.listKey, plan.start), firstOid);
    database.remember(placeKey(plan.listKey, plan.start + rows - 1), lastOid);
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
    if (!page.oids.empty())
        rememberPageEnds(database, plan, static_cast<std::int32_t>(page.oids.size()), page.oids.front(),
                         page.oids.back());
    return page;
}
