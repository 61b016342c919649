/*
 * Builds and runs the SQL for every record operation from RecordTable<T>. Column names,
 * placeholders, bindings and reads all walk the same columns tuple in order, which keeps statement
 * text and bound values aligned. Whole-record functions (load, insert, update, remove, loadFirst,
 * saveFirst) compose the child-row helpers to keep each array in its own table, keyed by owner oid
 * and position. The schema functions at the end derive table and index definitions from the same
 * description.
 */
#pragma once
// The generic SQL behind record_access.h, driven by RecordTable<T>. Only the
// record library's own sources include it.
#include "common/db/db_exception.h"
#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_table.h"

#include <string>
#include <type_traits>
#include <vector>

namespace record_mapper {

template <class M>
std::string declaration() {
    // Every column is NOT NULL with a default, so a row that lacks a value reads back as an empty
    // text, an empty blob or zero.
    if constexpr (std::is_same_v<M, std::string>) return "TEXT NOT NULL DEFAULT ''";
    else if constexpr (std::is_same_v<M, std::vector<std::int8_t>>) return "BLOB NOT NULL DEFAULT x''";
    else if constexpr (std::is_floating_point_v<M>) return "REAL NOT NULL DEFAULT 0";
    else {
        // bool and every integer width fall into this branch and are stored as INTEGER.
        static_assert(std::is_integral_v<M>, "no column type for this member");
        return "INTEGER NOT NULL DEFAULT 0";
    }
}

template <class M>
void readValue(const SqlStatement &row, int column, M &out) {
    // Integers are read as 64-bit values and narrowed with static_cast, so a stored 128 read into
    // an int8_t member becomes -128. bool is true for any nonzero value.
    if constexpr (std::is_same_v<M, std::string>) out = row.columnText(column);
    else if constexpr (std::is_same_v<M, std::vector<std::int8_t>>) out = row.columnBytes(column);
    else if constexpr (std::is_same_v<M, bool>) out = row.columnInt64(column) != 0;
    else if constexpr (std::is_floating_point_v<M>) out = static_cast<M>(row.columnDouble(column));
    else out = static_cast<M>(row.columnInt64(column));
}

template <class T, class F>
void forEachColumn(F &&f) {
    // Calls f once per column in tuple order. Because every list and binding goes through here,
    // statement text and bound values stay in the same order.
    std::apply([&](const auto &...column) { (f(column), ...); }, RecordTable<T>::columns);
}

template <class T, class F>
void forEachChild(F &&f) {
    std::apply([&](const auto &...child) { (f(child), ...); }, recordChildren<T>());
}

template <class T>
constexpr int columnCount() {
    return static_cast<int>(std::tuple_size_v<std::decay_t<decltype(RecordTable<T>::columns)>>);
}

template <class T>
std::string table() {
    return quoteIdentifier(RecordTable<T>::name);
}

// "prefix"a", prefix"b", ..." with an optional suffix after each name.
template <class T>
std::string columnList(const char *suffix = "") {
    std::string list;
    forEachColumn<T>([&](const auto &column) {
        if (!list.empty()) list += ", ";
        list += quoteIdentifier(column.name) + suffix;
    });
    return list;
}

inline std::string placeholders(int count) {
    std::string list;
    // For example, placeholders(3) gives "?, ?, ?", and a count of 0 gives an empty string.
    for (int i = 0; i < count; ++i) list += i ? ", ?" : "?";
    return list;
}

// Binds each column value at consecutive 1-based positions starting at index. It returns the next
// free position so the caller can bind more after it: a Branch bound from 1 returns 10.
template <class T>
int bindColumns(SqlStatement &statement, const T &record, int index) {
    forEachColumn<T>([&](const auto &column) { statement.bind(index++, record.*(column.member)); });
    return index;
}

template <class T>
void readColumns(const SqlStatement &row, T &record, int column) {
    forEachColumn<T>([&](const auto &c) { readValue(row, column++, record.*(c.member)); });
}

// ---- child rows

template <class Child>
void insertChildren(zelboDatabase &db, const char *ownerColumn, std::int32_t owner,
                    const std::vector<Child> &rows) {
    // Returns before preparing anything, so an empty array costs no statement.
    if (rows.empty()) return;
    SqlStatement insert(db, "INSERT INTO " + table<Child>() + " (" + quoteIdentifier(ownerColumn) +
                                ", position, " + columnList<Child>() + ") VALUES (" +
                                placeholders(columnCount<Child>() + 2) + ")");
    for (std::size_t position = 0; position < rows.size(); ++position) {
        // The owner oid is bound first and the 0-based array index second, with the child's own
        // columns from position 3. This matches the column order in the INSERT text above.
        insert.bind(1, owner).bind(2, static_cast<std::int64_t>(position));
        bindColumns(insert, rows[position], 3);
        insert.run();
    }
}

template <class Child>
void deleteChildren(zelboDatabase &db, const char *ownerColumn, std::int32_t owner) {
    SqlStatement remove(db, "DELETE FROM " + table<Child>() + " WHERE " + quoteIdentifier(ownerColumn) + " = ?");
    remove.bind(1, owner).run();
}

template <class Child>
std::vector<Child> loadChildren(zelboDatabase &db, const char *ownerColumn, std::int32_t owner) {
    SqlStatement select(db, "SELECT " + columnList<Child>() + " FROM " + table<Child>() + " WHERE " +
                                quoteIdentifier(ownerColumn) + " = ? ORDER BY position");
    select.bind(1, owner);
    std::vector<Child> rows;
    while (select.step()) readColumns(select, rows.emplace_back(), 0);
    return rows;
}

template <class T>
void writeAllChildren(zelboDatabase &db, const T &record) {
    // Reads record.oid, so it must run only after the owner's oid has been set.
    forEachChild<T>([&](const auto &child) { insertChildren(db, child.ownerColumn, record.oid, record.*(child.member)); });
}

// ---- whole records

template <class T>
bool load(zelboDatabase &db, std::int32_t oid, T &record) {
    // Rejects 0 and negative oids without a query, as "none" is encoded as 0.
    if (oid <= 0) return false;
    SqlStatement select(db, "SELECT " + columnList<T>() + " FROM " + table<T>() + " WHERE oid = ?");
    select.bind(1, oid);
    if (!select.step()) return false;
    // Filled in a local first, so `record` stays unchanged unless the row and all its children
    // load.
    T loaded;
    readColumns(select, loaded, 0);
    loaded.oid = oid;
    forEachChild<T>([&](const auto &child) {
        auto &rows = loaded.*(child.member);
        using Child = typename std::decay_t<decltype(rows)>::value_type;
        rows = loadChildren<Child>(db, child.ownerColumn, oid);
    });
    record = std::move(loaded);
    return true;
}

template <class T>
std::int32_t insert(zelboDatabase &db, T &record) {
    if constexpr (HasOid<T>) {
        // For oid types, this takes a fresh oid from the database and writes it explicitly in the
        // first column.
        const std::int32_t oid = db.newOid();
        SqlStatement statement(db, "INSERT INTO " + table<T>() + " (oid, " + columnList<T>() + ") VALUES (" +
                                       placeholders(columnCount<T>() + 1) + ")");
        statement.bind(1, oid);
        bindColumns(statement, record, 2);
        statement.run();
        // Set before writeAllChildren, because that function reads the oid from the record.
        record.oid = oid;
        writeAllChildren(db, record);
        return oid;
    } else {
        // Types without an oid have no child tables declared, so only the row itself is written.
        SqlStatement statement(db, "INSERT INTO " + table<T>() + " (" + columnList<T>() + ") VALUES (" +
                                       placeholders(columnCount<T>()) + ")");
        bindColumns(statement, record, 1);
        statement.run();
        return 0;
    }
}

template <class T>
bool update(zelboDatabase &db, const T &record) {
    SqlStatement statement(db, "UPDATE " + table<T>() + " SET " + columnList<T>(" = ?") + " WHERE oid = ?");
    // The columns take positions 1 to n, and the position that bindColumns returns (n+1) receives
    // the oid for the WHERE clause.
    statement.bind(bindColumns(statement, record, 1), record.oid);
    // When no row has this oid, the children are left untouched and false is returned.
    if (statement.run() == 0) return false;
    forEachChild<T>([&](const auto &child) {
        const auto &rows = record.*(child.member);
        using Child = typename std::decay_t<decltype(rows)>::value_type;
        // Children are replaced wholesale: all old rows go first, then the current array is
        // written with fresh positions starting at 0.
        deleteChildren<Child>(db, child.ownerColumn, record.oid);
        insertChildren(db, child.ownerColumn, record.oid, rows);
    });
    return true;
}

template <class T>
bool remove(zelboDatabase &db, const T &record) {
    // Child rows are deleted before the parent. This still happens when no parent row matches, in
    // which case any rows under that owner oid are gone and false is returned.
    forEachChild<T>([&](const auto &child) {
        using Child = typename std::decay_t<decltype(record.*(child.member))>::value_type;
        deleteChildren<Child>(db, child.ownerColumn, record.oid);
    });
    SqlStatement statement(db, "DELETE FROM " + table<T>() + " WHERE oid = ?");
    return statement.bind(1, record.oid).run() > 0;
}

template <class T>
bool loadFirst(zelboDatabase &db, T &record) {
    // Picks the lowest rowid. The rowid comes first, so for non-oid types the record's columns
    // start at index 1.
    SqlStatement select(db, "SELECT rowid, " + columnList<T>() + " FROM " + table<T>() + " ORDER BY rowid LIMIT 1");
    if (!select.step()) return false;
    // For oid types the first row's rowid is passed to load as the oid, so that path reloads the
    // record with its children.
    if constexpr (HasOid<T>) return load(db, select.columnInt(0), record);
    else {
        T loaded;
        readColumns(select, loaded, 1);
        record = std::move(loaded);
        return true;
    }
}

template <class T>
void saveFirst(zelboDatabase &db, const T &record) {
    // Overwrites only the row with the smallest rowid, which is the same row loadFirst reads.
    SqlStatement statement(db, "UPDATE " + table<T>() + " SET " + columnList<T>(" = ?") +
                                   " WHERE rowid = (SELECT min(rowid) FROM " + table<T>() + ")");
    bindColumns(statement, record, 1);
    if (statement.run() == 0) {
        // insert needs a non-const record, hence the copy.
        T copy = record;
        insert(db, copy);
    }
}

// ---- schema

template <class T>
std::vector<ColumnDefinition> columnDefinitions() {
    std::vector<ColumnDefinition> definitions;
    forEachColumn<T>([&](const auto &column) {
        using M = std::remove_cvref_t<decltype(std::declval<T &>().*(column.member))>;
        definitions.push_back({column.name, declaration<M>()});
    });
    return definitions;
}

template <class T>
void installIndexes(zelboDatabase &db) {
    for (const IndexSpec &index : recordIndexes<T>()) ensureIndex(db, RecordTable<T>::name, index.columns, index.unique);
}

template <class T>
void installTable(zelboDatabase &db) {
    ensureTable(db, RecordTable<T>::name, HasOid<T>, columnDefinitions<T>());
    installIndexes<T>(db);
    forEachChild<T>([&](const auto &child) {
        using Child = typename std::decay_t<decltype(std::declval<T &>().*(child.member))>::value_type;
        // A child table has no oid of its own. The owner column and position come first, followed
        // by the child's columns.
        std::vector<ColumnDefinition> definitions = {{child.ownerColumn, "INTEGER NOT NULL DEFAULT 0"},
                                                     {"position", "INTEGER NOT NULL DEFAULT 0"}};
        for (ColumnDefinition &definition : columnDefinitions<Child>()) definitions.push_back(std::move(definition));
        // Only one level is handled: the child's own children, if it declared any, would get no
        // tables here.
        ensureTable(db, RecordTable<Child>::name, false, definitions);
        installIndexes<Child>(db);
    });
}

}  // namespace record_mapper
