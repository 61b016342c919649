/*
 * Fills the record entries of the request table: each of the five request codes gets a closure
 * that passes the connection on to its handler, together with one database captured by reference.
 * That database must outlive every use of the table.
 */
#include "server/handlers/record_handlers.h"

#include "server/core/server_globals.h"
#include "server/handlers/delete_handler.h"
#include "server/handlers/get_handler.h"
#include "server/handlers/insert_handler.h"
#include "server/handlers/save_mark_handler.h"
#include "server/handlers/update_handler.h"

void registerRecordHandlers(RequestTable &table, zelboDatabase &database) {
    table[Get] = [&database](WWWconnection &connection) { return handleGet(connection, database); };
    table[Insert] = [&database](WWWconnection &connection) { return handleInsert(connection, database); };
    table[Update] = [&database](WWWconnection &connection) { return handleUpdate(connection, database); };
    table[Delete] = [&database](WWWconnection &connection) { return handleDelete(connection, database); };
    table[SaveMark] = [&database](WWWconnection &connection) { return handleSaveMark(connection, database); };
}

// Binds the handlers to the server-wide database; this form only forwards to the one above.
void registerRecordHandlers(RequestTable &table) { registerRecordHandlers(table, serverDatabase); }
