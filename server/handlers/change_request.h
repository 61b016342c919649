#pragma once
// What every insert, update and delete procedure works with: the session's
// connection (the request body is read from it, the reply written to it),
// the database inside the request's exclusive transaction, and the session's
// employee as stored right now.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

class zelboDatabase;

struct ChangeRequest {
    WWWconnection &connection;
    zelboDatabase &db;
    const Employee &actor;
};
