#pragma once
// A value bound to a statement at run time, and a query text built from fixed
// pieces with its values kept apart (nothing from outside goes into the text).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using SqlBlob = std::vector<std::uint8_t>;
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, SqlBlob>;

struct SqlQuery {
    std::string sql;
    std::vector<SqlValue> params;

    SqlQuery() = default;
    explicit SqlQuery(std::string_view text) : sql(text) {}

    // Appends a fixed piece of SQL written by the program.
    SqlQuery &append(std::string_view piece) {
        sql += piece;
        return *this;
    }
    // Appends a piece holding exactly one '?' and the value bound to it.
    SqlQuery &append(std::string_view piece, SqlValue value) {
        sql += piece;
        params.push_back(std::move(value));
        return *this;
    }
};

// Double-quoted SQL identifier ("from", "to" and "left" are keywords).
inline std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}
