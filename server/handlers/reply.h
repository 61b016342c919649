#pragma once
// Small pieces every record handler's reply is made of.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string_view>

class zelboDatabase;

// Writes the int32 status (or new oid) and keeps the session going.
int answer(WWWconnection &connection, std::int32_t status);

// Rolls the request back, then answers Refused followed by the text. Nothing
// of the request is stored after this.
int refuseWithText(WWWconnection &connection, zelboDatabase &db, std::string_view text);

// Rolls the request back and answers Refused alone.
int refuseAll(WWWconnection &connection, zelboDatabase &db);
