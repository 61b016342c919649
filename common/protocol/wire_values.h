#pragma once
// Little-endian values and NUL-terminated texts of a request or reply body.
// Reads never go beyond `inputLength`: a field that runs past the end of the
// body throws MalformedMessage.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>
#include <string_view>

void putBytes(WWWconnection &connection, const void *bytes, std::uint32_t n);
// Raw text bytes (already Big5) and their NUL; a NUL inside is refused.
void putString(WWWconnection &connection, std::string_view text);
void putInt8(WWWconnection &connection, std::int8_t value);
void putInt16(WWWconnection &connection, std::int16_t value);
void putInt32(WWWconnection &connection, std::int32_t value);
void putFloat(WWWconnection &connection, float value);
void putDouble(WWWconnection &connection, double value);
// A UTF-8 text sent as Big5; throws UnencodableText when it has no Big5 form.
void putText(WWWconnection &connection, std::string_view utf8);

void getBytes(WWWconnection &connection, void *bytes, std::uint32_t n);
// Points into `input`: valid until the next packet is received.
const char *getString(WWWconnection &connection);
std::int8_t getInt8(WWWconnection &connection);
std::int16_t getInt16(WWWconnection &connection);
std::int32_t getInt32(WWWconnection &connection);
float getFloat(WWWconnection &connection);
double getDouble(WWWconnection &connection);
// A Big5 text of the body as UTF-8; throws UnencodableText on bytes that are
// not Big5.
std::string getText(WWWconnection &connection);
