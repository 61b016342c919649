#include "common/core/big5.h"

#include <gtest/gtest.h>

TEST(Big5, RoundTripsMixedTextWithAsciiLookingTrailBytes) {
    // 許 功 蓋 all have 0x5C (the backslash) as their second byte.
    const std::string utf8 = "ABC 許功蓋 123 中文";
    const std::string big5 = utf8ToBig5(utf8);
    EXPECT_EQ(big5.substr(4, 6), std::string("\xB3\x5C\xA5\x5C\xBB\x5C", 6));
    EXPECT_EQ(big5ToUtf8(big5), utf8);
}

TEST(Big5, ReportsInvalidInput) {
    EXPECT_THROW(big5ToUtf8(std::string("\xFF\xFF", 2)), TextConversionError);
    EXPECT_THROW(big5ToUtf8(std::string("\xA4", 1)), TextConversionError);  // cut off lead byte
    EXPECT_THROW(utf8ToBig5("\xF0\x9F\x98\x80"), TextConversionError);     // emoji: no Big5 form
    std::string out;
    EXPECT_FALSE(tryUtf8ToBig5("\xE2\x82", out));                          // broken UTF-8
}
