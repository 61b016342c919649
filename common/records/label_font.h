#pragma once
// The 60-byte font description kept in BarcodeSetup (the layout of a Windows
// LOGFONTA, little-endian, so records written by the original client read the
// same): five int32 (height, width, escapement, orientation, weight), eight
// bytes (italic, underline, strike-out, character set, output precision, clip
// precision, quality, pitch and family) and a 32-byte NUL-padded face name in
// Big5.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LabelFont {
    std::string faceName;  // UTF-8
    std::int32_t height = 0;  // negative: character height in logical units
    std::int32_t weight = 400;  // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 1;  // 1 default, 136 Big5
};

constexpr std::size_t labelFontSize = 60;
constexpr std::uint8_t big5CharSet = 136;

// Throws TextConversionError when the face name has no Big5 form or does
// not fit in 31 bytes.
std::vector<std::int8_t> encodeLabelFont(const LabelFont &font);
// nullopt for a description that is not 60 bytes or whose name is not Big5.
std::optional<LabelFont> decodeLabelFont(const std::vector<std::int8_t> &bytes);
