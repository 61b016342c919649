#pragma once
// Fragments every listed table shares: the client's condition, read and
// translated (or refused with a log line), and the paged reply.
#include "common/db/sql_value.h"
#include "common/protocol/www_connection.h"
#include "server/list/condition_syntax.h"
#include "server/list/list_paging.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class zelboDatabase;

// The condition text of the request as sent (Big5).
std::string readConditionText(WWWconnection &connection);

// The condition as SQL over "t", or nothing when it is refused: not Big5,
// outside the grammar or the whitelist. A refusal leaves a line in the
// server log; the session goes on.
std::optional<SqlQuery> translateClientCondition(const WWWconnection &connection, std::string_view table,
                                                 const std::string &big5Condition, ConditionForm form);

// The reply of a paged table: the total, the rows of one page written by
// `putRow` for each oid, then the end mark.
void putListPage(WWWconnection &connection, zelboDatabase &database, const ListSelection &selection,
                 std::int32_t start, const std::function<void(std::int32_t oid)> &putRow);

// The reply of a paged table whose condition was refused: nothing matches.
void putEmptyPage(WWWconnection &connection);

// "t"."transDate" between the two stamps, both included.
SqlQuery dateRange(std::int32_t from, std::int32_t to);
