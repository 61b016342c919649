/*
 * Writes the int32 that opens a reply. Both refusals roll the database back before writing, and
 * every function returns 1 so the session goes on.
 */
#include "server/handlers/reply.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"

int answer(WWWconnection &connection, std::int32_t status) {
    putInt32(connection, status);
    return 1;
}

int refuseWithText(WWWconnection &connection, zelboDatabase &db, std::string_view text) {
    db.rollback();
    putInt32(connection, Refused);
    putText(connection, text);
    return 1;
}

int refuseAll(WWWconnection &connection, zelboDatabase &db) {
    db.rollback();
    return answer(connection, Refused);
}
