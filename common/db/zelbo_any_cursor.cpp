/*
 * Holds an ordered list of oids from one table and a current position in it. Each select runs its
 * query, reads column 0 of every row as an oid and resets the position to 0. Every change of
 * position calls moved(), so a derived cursor can load the matching record.
 */
#include "common/db/zelbo_any_cursor.h"

#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"

zelboAnyCursor::zelboAnyCursor(zelboDatabase &db, std::string table) : db_(db), table_(std::move(table)) {}

void zelboAnyCursor::selectOids(SqlQuery query) {
    SqlStatement select(db_, query.sql);
    select.bindValues(query.params);
    std::vector<std::int32_t> oids;
    while (select.step()) oids.push_back(select.columnInt(0));
    // The position becomes 0 even when nothing matched; currentOid then returns 0.
    setSelection(std::move(oids), 0);
}

void zelboAnyCursor::setSelection(std::vector<std::int32_t> oids, int position) {
    oids_ = std::move(oids);
    position_ = position;
    moved();
}

int zelboAnyCursor::selectAll() {
    // ORDER BY oid makes position 0 the smallest oid.
    selectOids(SqlQuery("SELECT oid FROM " + quoteIdentifier(table_) + " ORDER BY oid"));
    return count();
}

int zelboAnyCursor::selectWhere(std::string_view condition, const std::vector<SqlValue> &params,
                                std::string_view orderBy) {
    SqlQuery query("SELECT oid FROM " + quoteIdentifier(table_) + " WHERE ");
    // The condition goes into the text unchanged; its ? placeholders are bound from params in
    // order.
    query.append(condition);
    if (!orderBy.empty()) query.append(" ORDER BY ").append(orderBy);
    query.params = params;
    selectOids(std::move(query));
    return count();
}

int zelboAnyCursor::selectQuery(const SqlQuery &query) {
    selectOids(query);
    return count();
}

bool zelboAnyCursor::first() {
    if (oids_.empty()) return false;
    position_ = 0;
    moved();
    return true;
}

bool zelboAnyCursor::next() {
    // On an empty selection 0 + 1 >= 0, so next fails.
    if (position_ + 1 >= count()) return false;
    ++position_;
    moved();
    return true;
}

bool zelboAnyCursor::prev() {
    if (position_ <= 0) return false;
    --position_;
    moved();
    return true;
}

bool zelboAnyCursor::seek(int n) {
    if (n < 0 || n >= count()) return false;
    position_ = n;
    moved();
    return true;
}

std::int32_t zelboAnyCursor::currentOid() const {
    if (position_ < 0 || position_ >= count()) return 0;
    return oids_[static_cast<std::size_t>(position_)];
}
