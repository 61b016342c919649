/*
 * Tests the field checks the list windows use. readWholeNumber accepts surrounding spaces and a
 * leading minus within int32 range. big5Length counts Big5 bytes, or gives nothing when a
 * character has no Big5 form. Row navigation steps between grid rows and onto neighbouring pages.
 */
#include "client/shell/listlogic/field_checks.h"
#include "client/shell/listlogic/row_navigation.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldChecks, WholeNumbersAsTyped) {
    const std::pair<const char *, std::optional<std::int32_t>> cases[] = {
        {"10000", 10000},
        {"  20000 ", 20000},
        {"-5", -5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+5", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1,000", std::nullopt},
        {"１２", std::nullopt},  // full-width digits
    };
    // 2147483647 is INT32_MAX, so one more yields nullopt rather than wrapping. A plus sign, inner
    // space, decimal point, thousands comma and full-width digits are all refused.
    for (const auto &[text, number] : cases) EXPECT_EQ(readWholeNumber(text), number) << text;
}

TEST(FieldChecks, LengthsAreCountedInBig5Bytes) {
    EXPECT_EQ(big5Length("abc"), 3u);
    // Each of the three Chinese characters takes two Big5 bytes, against three in UTF-8.
    EXPECT_EQ(big5Length("陳大文"), 6u);  // 9 bytes of UTF-8
    EXPECT_EQ(big5Length(""), 0u);
    EXPECT_EQ(big5Length("\xF0\x9F\x98\x80"), std::nullopt);  // an emoji has no Big5 form
}

TEST(RowNavigation, StepsAcrossPageBoundaries) {
    // Five rows shown (rows 1 to 5, title row 0).
    EXPECT_FALSE(hasPreviousRow(1, false));
    // The flag is what lets a step go past the first or last shown row, onto a neighbouring page.
    EXPECT_TRUE(hasPreviousRow(1, true));
    EXPECT_TRUE(hasPreviousRow(2, false));
    EXPECT_FALSE(hasNextRow(5, 6, false));
    EXPECT_TRUE(hasNextRow(5, 6, true));
    EXPECT_TRUE(hasNextRow(4, 6, false));

    EXPECT_EQ(previousRow(3).page, RowMove::Page::same);
    EXPECT_EQ(previousRow(3).row, 2);
    // Stepping up from row 1 moves to the previous page, with row 0 returned as the row.
    EXPECT_EQ(previousRow(1).page, RowMove::Page::previous);
    EXPECT_EQ(previousRow(1).row, 0);
    EXPECT_EQ(nextRow(4, 6).page, RowMove::Page::same);
    EXPECT_EQ(nextRow(4, 6).row, 5);
    // Stepping down from the last row, 5 of 6 counting the title row, moves to the next page's
    // first data row, 1.
    EXPECT_EQ(nextRow(5, 6).page, RowMove::Page::next);
    EXPECT_EQ(nextRow(5, 6).row, 1);
}

}  // namespace
