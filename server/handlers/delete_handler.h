#pragma once
// Delete (request code 8): removes a master record or a staff message, or
// cancels a document.
//
// Body: table text, int32 key (the record's oid); for "EmpMsg" and the
// documents the client adds its employee's oid, which the server does not
// need: the session's employee is the one asking and the one cancelling.
// Reply: int32 -1 removed or cancelled; int32 -2 not found, refused by the
// rule, not the sender's message, already cancelled, short of stock on
// reversal, without the right, or an unknown table.
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleDelete(WWWconnection &connection, zelboDatabase &database);
