#pragma once
// List (request code 9): the rows of the client's list windows, formatted
// for display. Body: the table name, then that table's fields; every reply
// lets the session go on. A table name it does not serve gets one empty
// text; a refused search condition gets the table's empty reply and a line
// in the server log.
#include "common/protocol/www_connection.h"
#include "server/core/request_table.h"

class zelboDatabase;

int handleList(WWWconnection &connection, zelboDatabase &database);

// Registers handleList on code 9, and the indexes the lists page over with
// the database: created now when it is open, else when it opens.
void registerListHandler(RequestTable &table, zelboDatabase &database);
void registerListHandler(RequestTable &table);  // on serverDatabase
