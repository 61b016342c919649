#pragma once
// Field kinds shared by several record forms: flags, font byte arrays and the
// identity that only some forms carry.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <vector>

// A bool travels as one byte; any value other than 0 reads as true.
void putFlag(WWWconnection &connection, bool value);
bool getFlag(WWWconnection &connection);

// A font: int32 byte count, then the bytes. The only accepted forms are the
// stored font description (60 bytes, face name NUL-terminated) and the empty
// one, which leaves the field as it was; anything else throws
// MalformedMessage.
void putFont(WWWconnection &connection, const std::vector<std::int8_t> &font);
void getFont(WWWconnection &connection, std::vector<std::int8_t> &font);

// Reads an oid from the wire into a record. A record that already has its
// identity (a stored record being updated) keeps it.
void getOid(WWWconnection &connection, std::int32_t &oid);
