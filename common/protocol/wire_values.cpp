/*
 * Writes and reads the fields of a packet body: put functions append little-endian integers,
 * bit-copied floats and NUL-terminated texts to `output` through `extendBuffer`, and get functions
 * consume them from `input` at `inputPosition`. Every get checks the field against `inputLength`
 * before copying anything. Signed and floating values go through the unsigned helpers, so each
 * value travels as its bit pattern in little-endian order. putText and getText add the UTF-8/Big5
 * conversion on top of the raw string calls, and fields must be read back in the order they were
 * written.
 */
#include "common/protocol/wire_values.h"

#include "common/core/big5.h"
#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

template <typename Unsigned>
void putUnsigned(WWWconnection &connection, Unsigned value) {
    // The pointer is used at once because a later extendBuffer may replace `output` with a larger
    // buffer.
    storeLittleEndian(reinterpret_cast<unsigned char *>(connection.extendBuffer(sizeof value)), value);
}

template <typename Unsigned>
Unsigned getUnsigned(WWWconnection &connection) {
    unsigned char bytes[sizeof(Unsigned)];
    // Throws MalformedMessage before anything is taken when fewer than sizeof(Unsigned) bytes
    // remain.
    getBytes(connection, bytes, sizeof bytes);
    return loadLittleEndian<Unsigned>(bytes);
}

// The text's bytes and its NUL.
void appendText(WWWconnection &connection, std::string_view text) {
    char *area = connection.extendBuffer(static_cast<std::uint32_t>(text.size() + 1));
    // An empty text writes only its NUL, which is one byte.
    if (!text.empty()) std::memcpy(area, text.data(), text.size());
    area[text.size()] = '\0';
}

}  // namespace

void putBytes(WWWconnection &connection, const void *bytes, std::uint32_t n) {
    if (n > 0) std::memcpy(connection.extendBuffer(n), bytes, n);
}

void putString(WWWconnection &connection, std::string_view text) {
    // A NUL inside would end the text early and shift every later field.
    if (text.find('\0') != std::string_view::npos) throw UnencodableText("text holds a NUL byte");
    appendText(connection, text);
}

void putInt8(WWWconnection &connection, std::int8_t value) {
    putUnsigned(connection, static_cast<std::uint8_t>(value));
}
void putInt16(WWWconnection &connection, std::int16_t value) {
    putUnsigned(connection, static_cast<std::uint16_t>(value));
}
void putInt32(WWWconnection &connection, std::int32_t value) {
    putUnsigned(connection, static_cast<std::uint32_t>(value));
}
void putFloat(WWWconnection &connection, float value) {
    putUnsigned(connection, std::bit_cast<std::uint32_t>(value));
}
void putDouble(WWWconnection &connection, double value) {
    putUnsigned(connection, std::bit_cast<std::uint64_t>(value));
}

void putText(WWWconnection &connection, std::string_view utf8) {
    // ASCII without a NUL is its own Big5 form: the most common text by far.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) - 1u < 0x7Fu; })) {
        appendText(connection, utf8);
        return;
    }
    std::string big5;
    if (!tryUtf8ToBig5(utf8, big5)) throw UnencodableText("text has no Big5 form");
    // Uses putString rather than appendText so that a NUL in the converted bytes is still refused.
    putString(connection, big5);
}

void getBytes(WWWconnection &connection, void *bytes, std::uint32_t n) {
    // The first test keeps the subtraction from wrapping. For example, with length 10, position 8
    // and n 4, the check is 4 > 2, so it throws and nothing is copied or advanced.
    if (connection.inputPosition > connection.inputLength ||
        n > connection.inputLength - connection.inputPosition)
        throw MalformedMessage("field runs past the end of the body");
    std::memcpy(bytes, connection.input.get() + connection.inputPosition, n);
    connection.inputPosition += n;
}

const char *getString(WWWconnection &connection) {
    if (connection.inputPosition > connection.inputLength)
        throw MalformedMessage("text runs past the end of the body");
    const char *start = connection.input.get() + connection.inputPosition;
    const auto left = connection.inputLength - connection.inputPosition;
    // The search is bounded by the bytes left, so a body without a final NUL throws instead of
    // being read past its end.
    const void *end = std::memchr(start, '\0', left);
    if (!end) throw MalformedMessage("text runs past the end of the body");
    // Steps past the NUL as well: for "ab" at position 0, the next field starts at 3.
    connection.inputPosition += static_cast<std::uint32_t>(static_cast<const char *>(end) - start) + 1;
    return start;
}

std::int8_t getInt8(WWWconnection &connection) {
    return static_cast<std::int8_t>(getUnsigned<std::uint8_t>(connection));
}
std::int16_t getInt16(WWWconnection &connection) {
    return static_cast<std::int16_t>(getUnsigned<std::uint16_t>(connection));
}
std::int32_t getInt32(WWWconnection &connection) {
    return static_cast<std::int32_t>(getUnsigned<std::uint32_t>(connection));
}
float getFloat(WWWconnection &connection) {
    return std::bit_cast<float>(getUnsigned<std::uint32_t>(connection));
}
double getDouble(WWWconnection &connection) {
    return std::bit_cast<double>(getUnsigned<std::uint64_t>(connection));
}

std::string getText(WWWconnection &connection) {
    std::string utf8;
    // When this throws, inputPosition has already moved past the text.
    if (!tryBig5ToUtf8(getString(connection), utf8)) throw UnencodableText("text is not Big5");
    return utf8;
}
