#pragma once
// What every insert, update and delete procedure works with: the session's
// connection (the request body is read from it, the reply written to it),
// the database inside the request's exclusive transaction, and the session's
// employee as stored right now; for an update of a document, the stored
// lines its sent lines continue when the client named them (save_mark.h).
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <span>

class zelboDatabase;

struct ChangeRequest {
    WWWconnection &connection;
    zelboDatabase &db;
    const Employee &actor;
    std::span<const std::int32_t> continued{};
};
