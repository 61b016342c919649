#pragma once
// What a report works with: the database (inside the request's read
// transaction) and the connection it reads its arguments from and writes its
// rows to.
#include "common/db/zelbo_database.h"
#include "common/protocol/www_connection.h"

struct ReportContext {
    zelboDatabase &database;
    WWWconnection &connection;
};

using ReportFunction = void (*)(ReportContext &);
