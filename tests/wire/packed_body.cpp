/*
 * Implements the byte helpers: copying packed output out of a connection, installing a vector as
 * the received body, and appending little-endian values and NUL-terminated texts to build expected
 * layouts.
 */
#include "packed_body.h"

#include <bit>
#include <cstring>
#include <memory>

Bytes packedBytes(const WWWconnection &connection) {
    const auto *start = reinterpret_cast<const std::uint8_t *>(connection.output.get());
    // Copies the first outputUsed bytes of the output buffer.
    return {start, start + connection.outputUsed};
}

void receiveBody(WWWconnection &connection, const Bytes &bytes) {
    // Each call replaces any earlier input, so one connection can receive several bodies in turn.
    // The copy is skipped when the vector is empty.
    connection.input = std::make_unique<char[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(connection.input.get(), bytes.data(), bytes.size());
    connection.inputCapacity = static_cast<std::uint32_t>(bytes.size());
    connection.inputLength = static_cast<std::uint32_t>(bytes.size());
    // Capacity and length both equal the body size, and the position restarts at 0.
    connection.inputPosition = 0;
}

namespace {

template <typename Unsigned>
void appendUnsigned(Bytes &bytes, Unsigned value) {
    // Writes the lowest byte first. For example, int32 0x1234 becomes 34 12 00 00, and -1 becomes
    // FF FF FF FF.
    for (std::size_t i = 0; i < sizeof value; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Signed values are converted to unsigned before shifting, and floats and doubles are appended as
// their bit patterns via bit_cast.
void appendInt8(Bytes &bytes, std::int8_t value) { appendUnsigned(bytes, static_cast<std::uint8_t>(value)); }
void appendInt16(Bytes &bytes, std::int16_t value) { appendUnsigned(bytes, static_cast<std::uint16_t>(value)); }
void appendInt32(Bytes &bytes, std::int32_t value) { appendUnsigned(bytes, static_cast<std::uint32_t>(value)); }
void appendFloat(Bytes &bytes, float value) { appendUnsigned(bytes, std::bit_cast<std::uint32_t>(value)); }
void appendDouble(Bytes &bytes, double value) { appendUnsigned(bytes, std::bit_cast<std::uint64_t>(value)); }

void appendText(Bytes &bytes, const char *text) {
    // The +1 includes the terminating NUL in the copy.
    bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
}
