/*
 * Checks that parseQuantityText accepts only whole numbers in the int32 range, with an optional
 * sign, surrounding blanks and correctly placed thousands commas. It must return nullopt for every
 * other text.
 */
#include "common/core/quantity_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(QuantityText, WholeNumbersWithinInt32AreTheOnlyQuantities) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> expected;
    };
    // Commas must split the digits into groups of three, so "1,00", ",100" and "1,0000" fail. Any
    // decimal point fails, even in "2.0", and full-width digits are not digits here.
    const std::vector<Case> cases = {
        {"12", 12},
        {" 12 ", 12},
        {"-3", -3},
        {"+5", 5},
        {"0", 0},
        {"1,000", 1000},
        {"-12,345,678", -12345678},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"2.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5e1", std::nullopt},
        {"\xEF\xBC\x91\xEF\xBC\x92", std::nullopt},  // full-width "１２"
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,00", std::nullopt},
        {",100", std::nullopt},
        {"1,0000", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(parseQuantityText(c.text), c.expected) << "'" << c.text << "'";
}
