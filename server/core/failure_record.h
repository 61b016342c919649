#pragma once
// The ZelboException record left by a request that failed with an exception.
#include "common/core/date_time.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/www_connection.h"
#include "common/records/zelbo_exception.h"

#include <cstdint>

// What the handler had read of the body, and its leading text (the table or
// report name). Bodies that may carry a password (Login, ChangePassword,
// anything on the Employee table) are kept empty.
ZelboException failureRecord(const WWWconnection &connection, std::int32_t code, dbDateTime when);

// Inserts the record; the caller holds the exclusive transaction.
void storeFailureRecord(zelboDatabase &database, const WWWconnection &connection, std::int32_t code);
