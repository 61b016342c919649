#pragma once
// The shared objects of the server program, created before its window.
#include "common/db/zelbo_buffer.h"
#include "common/db/zelbo_database.h"
#include "server/core/request_table.h"

// The one database every worker thread uses.
extern zelboDatabase serverDatabase;
// Texts built by the record rules; only touched inside a request's exclusive
// transaction, so one request at a time uses it.
extern zelboBuffer serverArena;
// The handlers the server program serves with; filled at start-up, before the
// listener starts (it copies the table).
extern RequestTable requestHandlers;

void registerHandler(RequestCode code, RequestHandler handler);
