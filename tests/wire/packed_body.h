#pragma once
// Moves what a packer wrote into the read side of a connection, so that the
// unpacker reads exactly those bytes.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The bytes written to `output` so far.
Bytes packedBytes(const WWWconnection &connection);

// Makes `bytes` the body of the last packet received, held in a buffer of
// exactly that size, so AddressSanitizer catches any read past its end.
void receiveBody(WWWconnection &connection, const Bytes &bytes);

// Little-endian pieces for writing expected layouts by hand.
void appendInt8(Bytes &bytes, std::int8_t value);
void appendInt16(Bytes &bytes, std::int16_t value);
void appendInt32(Bytes &bytes, std::int32_t value);
void appendFloat(Bytes &bytes, float value);
void appendDouble(Bytes &bytes, double value);
// Raw bytes of an ASCII or already-Big5 text, then its NUL.
void appendText(Bytes &bytes, const char *text);
