/*
 * Packs a LabelFont into a fixed block of labelFontSize bytes and unpacks it again. Height goes at
 * offset 0 and weight at 16, both little-endian; the italic, underline and strike-out flags and
 * charSet take bytes 20 to 23. The Big5 face name starts at 28 in a 32-byte field, and every other
 * byte stays zero.
 */
#include "common/records/label_font.h"

#include "common/core/big5.h"

#include <cstring>

namespace {

constexpr std::size_t faceNameOffset = 28;
constexpr std::size_t faceNameSize = 32;

void putInt32(std::vector<std::int8_t> &bytes, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Writes the low byte first: -11 is stored as 0xF5 0xFF 0xFF 0xFF.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::int8_t>((bits >> (8 * i)) & 0xFF);
}

std::int32_t getInt32(const std::vector<std::int8_t> &bytes, std::size_t offset) {
    std::uint32_t bits = 0;
    // Each byte passes through uint8_t first, so a negative int8_t brings no sign bits into the
    // higher bytes.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::vector<std::int8_t> encodeLabelFont(const LabelFont &font) {
    const std::string name = utf8ToBig5(font.faceName);
    // Allows at most 31 bytes, so the zero-filled 32-byte field always keeps a terminating NUL.
    if (name.size() >= faceNameSize) throw TextConversionError("font name too long: " + font.faceName);
    std::vector<std::int8_t> bytes(labelFontSize, 0);
    putInt32(bytes, 0, font.height);
    putInt32(bytes, 16, font.weight);
    bytes[20] = font.italic;
    bytes[21] = font.underline;
    bytes[22] = font.strikeOut;
    bytes[23] = static_cast<std::int8_t>(font.charSet);
    std::memcpy(bytes.data() + faceNameOffset, name.data(), name.size());
    return bytes;
}

std::optional<LabelFont> decodeLabelFont(const std::vector<std::int8_t> &bytes) {
    if (bytes.size() != labelFontSize) return std::nullopt;
    LabelFont font;
    font.height = getInt32(bytes, 0);
    font.weight = getInt32(bytes, 16);
    font.italic = bytes[20] != 0;
    font.underline = bytes[21] != 0;
    font.strikeOut = bytes[22] != 0;
    font.charSet = static_cast<std::uint8_t>(bytes[23]);
    const char *name = reinterpret_cast<const char *>(bytes.data() + faceNameOffset);
    // strnlen stops at 32 bytes, so a name field with no NUL is still read within the block. A
    // name that is not Big5 fails the whole decode.
    if (!tryBig5ToUtf8(std::string(name, strnlen(name, faceNameSize)), font.faceName)) return std::nullopt;
    return font;
}
