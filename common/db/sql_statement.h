#pragma once
// A prepared statement with every value bound by index (from 1), so nothing
// from outside is ever pasted into SQL text.
//
//   SqlStatement find(db, "SELECT oid, name FROM Branch WHERE id = ?");
//   find.bind(1, code);
//   while (find.step()) use(find.columnInt(0), find.columnText(1));
#include "common/db/sql_value.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3_stmt;
class zelboDatabase;

class SqlStatement {
public:
    SqlStatement(zelboDatabase &db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&) = delete;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Integers (bool, int8 ... int64) as INTEGER, float/double as REAL, texts
    // (UTF-8) as TEXT, byte vectors as BLOB, nullptr as NULL.
    template <class T>
    SqlStatement &bind(int index, const T &value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) bindNull(index);
        else if constexpr (std::is_same_v<V, SqlValue>) bindValue(index, value);
        else if constexpr (std::is_integral_v<V>) bindInt64(index, static_cast<std::int64_t>(value));
        else if constexpr (std::is_enum_v<V>) bindInt64(index, static_cast<std::int64_t>(value));
        else if constexpr (std::is_floating_point_v<V>) bindDouble(index, static_cast<double>(value));
        else if constexpr (std::is_same_v<V, std::vector<std::int8_t>> || std::is_same_v<V, SqlBlob>)
            bindBlob(index, value.data(), value.size());
        else if constexpr (std::is_convertible_v<const T &, std::string_view>)
            bindText(index, std::string_view(value));
        else static_assert(sizeof(V) == 0, "no SQL form for this type");
        return *this;
    }
    // Binds the arguments to ?1, ?2, ... in order.
    template <class... Args>
    SqlStatement &bindAll(const Args &...values) {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }
    SqlStatement &bindValues(const std::vector<SqlValue> &values, int firstIndex = 1);
    SqlStatement &bindNull(int index);
    SqlStatement &bindInt64(int index, std::int64_t value);
    SqlStatement &bindDouble(int index, double value);
    SqlStatement &bindText(int index, std::string_view utf8);
    SqlStatement &bindBlob(int index, const void *bytes, std::size_t size);
    SqlStatement &bindValue(int index, const SqlValue &value);

    // True while a row is available; false when done. Throws dbException on
    // an error, and on a writing statement after a rollback of this thread.
    bool step();
    // Steps to the end (statements that return nothing of interest); returns
    // the number of rows changed.
    int run();
    // Ready to run again; bindings cleared.
    void reset();

    int columnCount() const;
    bool columnIsNull(int column) const;
    std::int32_t columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    // The text without a copy: valid until the next step or reset.
    std::string_view columnTextView(int column) const;
    std::vector<std::int8_t> columnBytes(int column) const;

    sqlite3_stmt *handle() { return statement_; }

private:
    void check(int rc, const char *what) const;

    zelboDatabase *db_;
    sqlite3_stmt *statement_ = nullptr;
};
