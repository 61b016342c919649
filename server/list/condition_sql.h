#pragma once
// A client's search condition as an SQL fragment over the listed table, checked
// against the table's whitelist, with every value bound.
//
//   SqlQuery where = translateCondition("PO", "and supplier.name like '%陳%'",
//                                       ConditionForm::continuation);
//   // where.sql: (SELECT r."name" FROM "Supplier" AS r WHERE r.oid = t."supplier") GLOB ?
//   // where.params: {"*陳*"}
#include "common/db/sql_value.h"
#include "server/list/condition_syntax.h"

#include <string_view>

// The alias the listed table must have in the statement the fragment goes into.
constexpr std::string_view listedTableAlias = "t";

// Empty sql when the condition selects everything. Throws ConditionError for
// a text outside the grammar, a table or field outside the whitelist, or a
// value of the wrong kind for its field.
SqlQuery translateCondition(std::string_view table, std::string_view condition, ConditionForm form);
