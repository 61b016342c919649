/*
 * Tests the Big5 conversions: a round trip through characters whose second byte looks like ASCII,
 * rejection of bad input in both directions, and agreement with iconv's CP950 converter. That
 * agreement covers every basic-plane code point and a set of malformed UTF-8 texts. iconvBig5 is
 * the reference, and utf8Of builds the probe characters.
 */
#include "common/core/big5.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>

TEST(Big5, RoundTripsMixedTextWithAsciiLookingTrailBytes) {
    // 許 功 蓋 all have 0x5C (the backslash) as their second byte.
    const std::string utf8 = "ABC 許功蓋 123 中文";
    const std::string big5 = utf8ToBig5(utf8);
    // Offset 4 skips "ABC "; the three characters take two bytes each, hence a length of 6.
    EXPECT_EQ(big5.substr(4, 6), std::string("\xB3\x5C\xA5\x5C\xBB\x5C", 6));
    EXPECT_EQ(big5ToUtf8(big5), utf8);
}

TEST(Big5, ReportsInvalidInput) {
    // Failures must throw TextConversionError, while the try form reports them by returning false.
    EXPECT_THROW(big5ToUtf8(std::string("\xFF\xFF", 2)), TextConversionError);
    EXPECT_THROW(big5ToUtf8(std::string("\xA4", 1)), TextConversionError);  // cut off lead byte
    EXPECT_THROW(utf8ToBig5("\xF0\x9F\x98\x80"), TextConversionError);     // emoji: no Big5 form
    std::string out;
    EXPECT_FALSE(tryUtf8ToBig5("\xE2\x82", out));                          // broken UTF-8
}

namespace {

// Builds the 2- or 3-byte UTF-8 form of a code point from 0x80 to 0xFFFF; U+00E9 gives 0xC3 0xA9.
// No 1-byte branch is needed because the caller starts at 0x80.
std::string utf8Of(std::uint32_t codePoint) {
    if (codePoint < 0x800)
        return {static_cast<char>(0xC0 | codePoint >> 6), static_cast<char>(0x80 | (codePoint & 0x3F))};
    return {static_cast<char>(0xE0 | codePoint >> 12), static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// What iconv itself makes of the whole text; false when it fails or has to
// replace something.
bool iconvBig5(iconv_t cd, const std::string &utf8, std::string &big5) {
    // Resets the converter's shift state so a failure on an earlier text cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Big5 needs at most two bytes per character and UTF-8 at least one, so twice the input plus
    // slack always fits.
    big5.assign(utf8.size() * 2 + 8, '\0');
    char *in = const_cast<char *>(utf8.data());
    char *out = big5.data();
    std::size_t inLeft = utf8.size(), outLeft = big5.size();
    const std::size_t replaced = iconv(cd, &in, &inLeft, &out, &outLeft);
    // A nonzero count means iconv replaced characters irreversibly, which counts as failure; the
    // second call flushes any pending output.
    if (replaced != 0 || iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return false;
    big5.resize(big5.size() - outLeft);
    return true;
}

}  // namespace

TEST(Big5, EveryCharacterOfTheBasicPlaneEncodesAsIconvEncodesIt) {
    const iconv_t cd = iconv_open("CP950", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string expected, got;
    int mismatches = 0;
    // Stops after five mismatches to keep the failure output short; surrogates are skipped because
    // they have no UTF-8 form.
    for (std::uint32_t codePoint = 0x80; codePoint <= 0xFFFF && mismatches < 5; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
        // Each character sits between ASCII, a known Chinese character and a backslash, so a wrong
        // byte count or a lost trail byte also shows in its neighbours.
        const std::string text = "a" + utf8Of(codePoint) + "中\\";
        const bool converts = iconvBig5(cd, text, expected);
        const bool converted = tryUtf8ToBig5(text, got);
        if (converted != converts || (converts && got != expected)) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << codePoint;
        }
    }
    iconv_close(cd);
}

TEST(Big5, MalformedUtf8FailsAsIconvFailsIt) {
    const iconv_t cd = iconv_open("CP950", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const char *texts[] = {"\xC0\xAF", "\xED\xA0\x80", "中\xE4\xB8", "\x80中", "中\xF0\x9F\x98\x80", "\xE4\xB8\x41"};
    std::string expected, got;
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(iconvBig5(cd, text, expected));
        EXPECT_FALSE(tryUtf8ToBig5(text, got));
    }
    iconv_close(cd);
}
