/*
 * Encodes the field kinds that several record forms share: one-byte flags, length-prefixed font
 * descriptions checked on read, and an oid read that keeps an identity the record already has.
 */
#include "common/wire/wire_fields.h"

#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"
#include "common/records/label_font.h"

#include <algorithm>
#include <cstddef>

namespace {

// The face name fills the last 32 bytes of the description.
constexpr std::size_t faceNameOffset = 28;

}  // namespace

void putFlag(WWWconnection &connection, bool value) {
    putInt8(connection, value ? 1 : 0);
}

bool getFlag(WWWconnection &connection) {
    return getInt8(connection) != 0;
}

void putFont(WWWconnection &connection, const std::vector<std::int8_t> &font) {
    // The byte count goes first as int32, so an empty font is written as a count of 0 followed by
    // no bytes.
    putInt32(connection, static_cast<std::int32_t>(font.size()));
    putBytes(connection, font.data(), static_cast<std::uint32_t>(font.size()));
}

void getFont(WWWconnection &connection, std::vector<std::int8_t> &font) {
    const std::int32_t count = getInt32(connection);
    // A zero count returns before font is touched, so the field keeps its previous value.
    if (count == 0) return;
    if (count != static_cast<std::int32_t>(labelFontSize))
        throw MalformedMessage("font description of the wrong size");
    // The bytes go into a fresh buffer and are moved into font only after the face-name check
    // passes. A rejected font leaves the record's font unchanged.
    std::vector<std::int8_t> bytes(labelFontSize);
    getBytes(connection, bytes.data(), labelFontSize);
    // The search starts at faceNameOffset, so only the face-name part must contain a 0 byte; zeros
    // earlier in the description do not count.
    if (std::find(bytes.begin() + faceNameOffset, bytes.end(), 0) == bytes.end())
        throw MalformedMessage("font face name without its terminating NUL");
    font = std::move(bytes);
}

void getOid(WWWconnection &connection, std::int32_t &oid) {
    const std::int32_t sent = getInt32(connection);
    // Example: a record with oid 0 and 42 on the wire gets 42, while a record with oid 7 stays 7.
    // The value is read in both cases, so the next field lines up.
    if (oid == 0) oid = sent;
}
