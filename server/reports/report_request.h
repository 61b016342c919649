#pragma once
// The Report request (code 10): a report name, the report's arguments, and
// the report's rows in reply. The report is computed inside one read
// transaction on a read connection of its own, so it sees one committed
// state of the database and holds up no other session.
#include "common/db/zelbo_database.h"
#include "common/protocol/www_connection.h"
#include "server/core/request_table.h"

// Answers one Report request on `database`; a name that is no report is
// answered Refused. Returns 0 (end the session) only when the body could not
// be read. A body too short for the report's arguments throws, which ends
// the session through the request loop.
int runReport(zelboDatabase &database, WWWconnection &connection);
// The same on serverDatabase.
int runReport(WWWconnection &connection);

// Puts runReport on the Report code of the table, working on `database`.
void registerReportHandler(RequestTable &table, zelboDatabase &database);
void registerReportHandler(RequestTable &table);
