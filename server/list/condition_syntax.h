#pragma once
// The search conditions that client list windows send, read with a strict
// grammar into a small tree. Nothing here knows tables: what a name means is
// checked later against the table's whitelist (condition_sql.h).
//
//   condition   := expression                     (standalone form)
//                | { "and" operand }              (continuation form)
//   expression  := conjunction { "or" conjunction }
//   conjunction := operand { "and" operand }
//   operand     := "(" expression ")" | path operator value
//   path        := name [ "." name ]
//   operator    := "=" | "!=" | "<>" | "like" | ">" | "<" | ">=" | "<="
//   value       := 'text' ('' for a quote) | integer | null | true | false
//
// Keywords are matched without regard to case; names are matched exactly.
#include "server/list/condition_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Standalone: the whole selection of a master table ("id like '%A%'").
// Continuation: fragments that follow the server's own date range and each
// begin with "and" ("and branch=12 and cancel=false").
enum class ConditionForm { standalone, continuation };

enum class ComparisonOperator { equal, notEqual, like, greater, less, greaterOrEqual, lessOrEqual };

struct NullValue {
    bool operator==(const NullValue &) const = default;
};

using ConditionValue = std::variant<NullValue, bool, std::int64_t, std::string>;

struct Comparison {
    std::vector<std::string> path;  // one name, or a reference and a field of its record
    ComparisonOperator op = ComparisonOperator::equal;
    ConditionValue value;
};

struct ConditionNode {
    enum class Kind { comparison, allOf, anyOf };
    Kind kind = Kind::comparison;
    Comparison comparison;                // kind comparison
    std::vector<ConditionNode> children;  // kinds allOf and anyOf
};

// Limits that keep a hostile text from costing much: nesting depth and the
// number of comparisons.
constexpr int maxConditionDepth = 16;
constexpr int maxConditionComparisons = 64;
// Longer `like` patterns are refused before the database would fail on them.
constexpr std::size_t maxLikePatternLength = 1000;

// The tree of a condition; an empty (or blank) text gives an allOf node
// without children. Throws ConditionError.
ConditionNode parseCondition(std::string_view text, ConditionForm form);
