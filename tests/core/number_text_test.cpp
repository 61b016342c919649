/*
 * Tests the number text helpers: formatting in brief and full form, fixed decimals, thousands
 * grouping, parsing to int32 and double, texts for stored real4 and real8 values that read back
 * unchanged, and cent-level equality. Format and parse expectations live in two static tables. A
 * parameterized suite runs both tables under the C locale and under a locale whose decimal
 * separator is ",", so every result must hold whatever the locale.
 */
#include "common/core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace {

// NaN and both infinities format as "NAN" in formatNumber and as "Nan" in formatDecimals.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The call is held in a std::function so it runs inside the test, after SetUp has switched the
// locale, not when the table is built.
struct FormatCase {
    const char *label;
    std::function<std::string()> format;
    const char *expected;
};

const std::vector<FormatCase> &formatCases() {
    // Brief formatNumber rounds to two decimals half up and drops an all-zero fraction: 999.995
    // gives "1,000" and 1234.004 gives "1,234", yet 1234.5 keeps "1,234.50". Magnitudes that round
    // to zero show "0" without a sign. formatDecimals with -1 acts like 2, and a count of 7 gives
    // "0". groupThousands groups whatever characters it receives, so the sign of "-123" counts as
    // a fourth digit. groupNumberText parses before grouping, so separators that are already
    // present are removed and two decimals added.
    static const std::vector<FormatCase> cases = {
        // The display text of grids: brief, default decimals.
        {"brief grouped", [] { return formatNumber(1234567.891, true, -1); }, "1,234,567.89"},
        {"brief keeps .50", [] { return formatNumber(1234.5, true, -1); }, "1,234.50"},
        {"brief drops .00", [] { return formatNumber(1234.004, true, -1); }, "1,234"},
        {"brief negative", [] { return formatNumber(-2.5, true, -1); }, "-2.50"},
        {"brief negative whole", [] { return formatNumber(-1234567, true, -1); }, "-1,234,567"},
        {"brief tiny", [] { return formatNumber(0.00009, true, -1); }, "0"},
        {"brief tiny negative", [] { return formatNumber(-0.00009, true, -1); }, "0"},
        {"brief negative rounds to 0", [] { return formatNumber(-0.004, true, -1); }, "0"},
        {"brief 999.996", [] { return formatNumber(999.996, true, -1); }, "1,000"},
        {"brief 999.995", [] { return formatNumber(999.995, true, -1); }, "1,000"},
        {"brief 999.994", [] { return formatNumber(999.994, true, -1); }, "999.99"},
        {"brief 0.005", [] { return formatNumber(0.005, true, -1); }, "0.01"},
        {"brief 10^14", [] { return formatNumber(1e14, true, -1); }, "100,000,000,000,000"},
        // A finite value shows all its digits, never an exponent or "NAN".
        {"brief 2x10^14", [] { return formatNumber(2e14, true, -1); }, "200,000,000,000,000"},
        {"brief -2x10^14", [] { return formatNumber(-2e14, true, -1); }, "-200,000,000,000,000"},
        {"brief float max", [] { return formatNumber(3.4e38f, true, -1); },
         "339,999,995,214,436,424,907,732,413,799,364,296,704"},
        {"brief NaN", [] { return formatNumber(nan, true, -1); }, "NAN"},
        {"brief inf", [] { return formatNumber(inf, true, -1); }, "NAN"},
        {"brief -inf", [] { return formatNumber(-inf, true, -1); }, "NAN"},
        // Full form: always two decimals after the grouping step.
        {"full whole", [] { return formatNumber(1234, false, -1); }, "1,234.00"},
        {"full 0.004", [] { return formatNumber(0.004, false, -1); }, "0"},
        {"full -0.004", [] { return formatNumber(-0.004, false, -1); }, "0"},
        {"full negative", [] { return formatNumber(-1234.5, false, -1); }, "-1,234.50"},
        {"full 999.995", [] { return formatNumber(999.995, false, -1); }, "1,000.00"},
        {"full 3 decimals regrouped", [] { return formatNumber(2.5, false, 3); }, "2.50"},
        {"full 2x10^14", [] { return formatNumber(2e14, false, -1); }, "200,000,000,000,000.00"},
        {"full 10^15 and a half", [] { return formatNumber(1e15 + 0.5, false, -1); }, "1,000,000,000,000,000.50"},
        // Decimals 0 to 2 round half up, 3 to 6 cut.
        {"dec 2.5/3", [] { return formatDecimals(2.5, 3); }, "2.500"},
        {"dec 2.0004/3", [] { return formatDecimals(2.0004, 3); }, "2"},
        {"dec 2.9996/0", [] { return formatDecimals(2.9996, 0); }, "3"},
        {"dec 0.5/0", [] { return formatDecimals(0.5, 0); }, "1"},
        {"dec 0.96/1", [] { return formatDecimals(0.96, 1); }, "1.0"},
        {"dec 12.04/1", [] { return formatDecimals(12.04, 1); }, "12.0"},
        {"dec 12.05/1", [] { return formatDecimals(12.05, 1); }, "12.1"},
        {"dec 0.005/2", [] { return formatDecimals(0.005, 2); }, "0.01"},
        {"dec 1.005/2", [] { return formatDecimals(1.005, 2); }, "1.01"},
        {"dec 0.05/2", [] { return formatDecimals(0.05, 2); }, "0.05"},
        {"dec 999.995/-1", [] { return formatDecimals(999.995, -1); }, "1000.00"},
        {"dec 7/4", [] { return formatDecimals(7, 4); }, "7"},
        {"dec 7.00012/4", [] { return formatDecimals(7.00012, 4); }, "7.0001"},
        {"dec 0.99999/4", [] { return formatDecimals(0.99999, 4); }, "1"},
        {"dec 1.23456789/6", [] { return formatDecimals(1.23456789, 6); }, "1.234567"},
        {"dec 0.00001/5", [] { return formatDecimals(0.00001, 5); }, "0.00001"},
        {"dec negative", [] { return formatDecimals(-1.5, -1); }, "-1.50"},
        {"dec negative rounds to 0", [] { return formatDecimals(-0.001, 2); }, "0.00"},
        {"dec negative cut to 0", [] { return formatDecimals(-0.0001, 3); }, "0"},
        {"dec tiny", [] { return formatDecimals(0.0000005, 2); }, "0"},
        {"dec NaN", [] { return formatDecimals(nan, 2); }, "Nan"},
        {"dec inf", [] { return formatDecimals(inf, 2); }, "Nan"},
        {"dec -inf", [] { return formatDecimals(-inf, 2); }, "Nan"},
        {"dec bad count", [] { return formatDecimals(1.5, 7); }, "0"},
        {"dec large whole", [] { return formatDecimals(123456789012345, 2); }, "123456789012345.00"},
        {"dec float max", [] { return formatDecimals(3.4e38f, 2); }, "339999995214436424907732413799364296704.00"},
        {"brief whole", [] { return formatBriefDecimals(2); }, "2"},
        {"brief .05", [] { return formatBriefDecimals(2.05); }, "2.05"},
        {"brief no separators", [] { return formatBriefDecimals(1234.5); }, "1234.50"},
        {"brief rounds up", [] { return formatBriefDecimals(2.999); }, "3"},
        {"brief negative rounds up", [] { return formatBriefDecimals(-2.999); }, "-3"},
        {"brief negative to 0", [] { return formatBriefDecimals(-0.004); }, "0"},
        {"group empty", [] { return groupThousands(""); }, ""},
        {"group 3", [] { return groupThousands("123"); }, "123"},
        {"group 4", [] { return groupThousands("1234"); }, "1,234"},
        {"group 6", [] { return groupThousands("123456"); }, "123,456"},
        {"group 7", [] { return groupThousands("1234567"); }, "1,234,567"},
        {"group sign counts", [] { return groupThousands("-123"); }, "-,123"},
        {"regroup", [] { return groupNumberText("1234567.891"); }, "1,234,567.89"},
        {"regroup separators", [] { return groupNumberText("1,234"); }, "1,234.00"},
        {"regroup sign outside", [] { return groupNumberText("-123456"); }, "-123,456.00"},
        {"regroup blank before sign", [] { return groupNumberText(" -123456"); }, "-123,456.00"},
        {"regroup small", [] { return groupNumberText("0.004"); }, "0.00"},
        {"regroup negative zero", [] { return groupNumberText("-0.001"); }, "0.00"},
        {"normalize", [] { return normalizeNumberText("1,234.5"); }, "1234.50"},
    };
    // Built once on first use; the lambdas inside run anew on every call.
    return cases;
}

struct ParseCase {
    const char *text;
    std::optional<std::int32_t> asInt;  // nullopt: conversion error
    // Same convention as asInt: nullopt means parseFloatText must throw NumberConversionError.
    std::optional<double> asFloat;
};

const std::vector<ParseCase> &parseCases() {
    // Commas are always dropped, so "1,5" is fifteen. The int parse cuts a fraction toward zero
    // ("-0.25" gives 0) but rejects ".5" and exponents. "1.2.3" gives int 1 yet fails as a float.
    // Empty text is 0 for both, while a lone blank fails. Bounds are exact at the int32 limits.
    static const std::vector<ParseCase> cases = {
        {"", 0, 0.0},
        {"1,234.99", 1234, 1234.99},
        {"1,234.5", 1234, 1234.5},
        {"1,5", 15, 15.0},  // "," is always a separator, never a decimal comma
        {"-12", -12, -12.0},
        {"+7", 7, 7.0},
        {" 42 ", 42, 42.0},
        {"0.9", 0, 0.9},
        {"-0.25", 0, -0.25},
        {".5", std::nullopt, 0.5},
        {"1e3", std::nullopt, 1000.0},
        {"2147483647", 2147483647, 2147483647.0},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), -2147483648.0},
        {"2147483648", std::nullopt, 2147483648.0},
        {"-2147483649", std::nullopt, -2147483649.0},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"1.2.3", 1, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    return cases;
}

// Runs every case under the C locale and under a locale whose decimal
// separator is ",", which must not change any text or parse.
class NumberTextUnderLocale : public ::testing::TestWithParam<const char *> {
protected:
    // "C" keeps the default locale; otherwise German and French names are tried in both common
    // spellings. Both the C++ global locale and the C locale are set, since formatting may use
    // either. std::locale throws runtime_error for a name that is not installed, which moves on to
    // the next name.
    void SetUp() override {
        const std::string wanted = GetParam();
        if (wanted == "C") return;
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            try {
                std::locale::global(std::locale(name));
                std::setlocale(LC_ALL, name);
                char probe[16];
                std::snprintf(probe, sizeof probe, "%.1f", 1.5);
                // A probe through snprintf proves the C locale really switched; otherwise the test
                // would pass while silently running under "C".
                ASSERT_STREQ(probe, "1,5") << "the locale must really be active";
                return;
            } catch (const std::runtime_error &) {
            }
        }
        GTEST_SKIP() << "no de_DE or fr_FR locale installed (package locales-all)";
    }
    void TearDown() override {
        // Resets both locales so later tests run under "C" again.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_P(NumberTextUnderLocale, FormatsEveryCase) {
    // Each case is formatted here, under whichever locale SetUp installed.
    for (const auto &c : formatCases()) EXPECT_EQ(c.format(), c.expected) << c.label;
}

TEST_P(NumberTextUnderLocale, ParsesEveryCase) {
    for (const auto &c : parseCases()) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        if (c.asInt)
            EXPECT_EQ(parseIntText(c.text), *c.asInt);
        else
            EXPECT_THROW(parseIntText(c.text), NumberConversionError);
        if (c.asFloat)
            EXPECT_DOUBLE_EQ(parseFloatText(c.text), *c.asFloat);
        else
            EXPECT_THROW(parseFloatText(c.text), NumberConversionError);
    }
}

// SetUp uses the parameter only to tell "C" from anything else; "de_DE" selects the first comma
// locale it finds.
INSTANTIATE_TEST_SUITE_P(Locales, NumberTextUnderLocale, ::testing::Values("C", "de_DE"));

TEST(NumberText, TextThatIsNotANumberCannotBeRegrouped) {
    // Unlike parsing, where "" is 0 and "1.2.3" gives int 1, each of these texts must throw from
    // both regrouping and normalizing.
    for (const char *bad : {"", "abc", "-", "--5", "1.2.3", "nan"}) {
        EXPECT_THROW(groupNumberText(bad), NumberConversionError) << bad;
        EXPECT_THROW(normalizeNumberText(bad), NumberConversionError) << bad;
    }
}

// A stored real4 shown in a box that is read back when saving: the usual form
// where it reads back as the very same real4, every decimal it needs else.
TEST(NumberText, AStoredReal4IsWrittenSoThatItReadsBackTheSame) {
    // exact is the shortest text that reads back as the same float. shownBrief keeps the usual
    // brief text when that reads back the same and adds digits otherwise. Brief 1234.125 would be
    // 1,234.13, a different float because spacing there is about 0.0001, so 1,234.125 is shown.
    // Near 1234567 the spacing is 0.125, so 1,234,567.88 still lands on the stored 1234567.875 and
    // is kept.
    const struct {
        float value;
        const char *exact;
        const char *shownBrief;  // with the usual text formatNumber(v, true, -1)
    } cases[] = {
        {0.125f, "0.125", "0.125"},
        {12.5f, "12.5", "12.50"},
        {1234567.89f, "1234567.9", "1,234,567.88"},  // 1234567.875 stored
        {1234.125f, "1234.125", "1,234.125"},
        {-1234.125f, "-1234.125", "-1,234.125"},
        {0.13f, "0.13", "0.13"},
        {0.1234567f, "0.1234567", "0.1234567"},
        {3e9f, "3000000000", "3,000,000,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exact);
        EXPECT_EQ(exactNumberText(c.value), c.exact);
        const std::string shown = storedReal4Text(c.value, formatNumber(c.value, true, -1));
        EXPECT_EQ(shown, c.shownBrief);
        // The shown text must parse back to the identical float, not just a close one.
        EXPECT_EQ(float(parseFloatText(shown)), c.value);
        // The same must hold when the starting text comes from formatDecimals instead of
        // formatNumber.
        EXPECT_EQ(float(parseFloatText(storedReal4Text(c.value, formatDecimals(c.value, -1)))), c.value);
    }
    // A real8 cost reads back as the very same real8, or through the real4
    // it holds exactly.
    EXPECT_EQ(storedAmountText(1234567.875), "1,234,567.88");
    // 14.1f widened to double is not 14.1, yet "14.10" reads back through the float it came from.
    EXPECT_EQ(storedAmountText(double(14.1f)), "14.10");
    // 1234567.8125 is not a multiple of the 0.125 float spacing there, so it needs every digit to
    // read back as the same double.
    EXPECT_EQ(storedAmountText(1234567.8125), "1,234,567.8125");
    EXPECT_EQ(storedAmountText(0.00001), "0.00001") << "not the amount text's 0";
    EXPECT_EQ(storedAmountText(3.5), "3.50");
    EXPECT_EQ(exactNumberText(0.1234567), "0.1234567");
    // Widened to double, the stored float is shown in full as 1234567.875 rather than its shortest
    // float text.
    EXPECT_EQ(exactNumberText(double(1234567.89f)), "1234567.875");
}

TEST(NumberText, AmountsEqualWithinOneCent) {
    // Values 0.004 apart count as equal, 0.01 apart do not, in either order, and NaN never equals
    // itself.
    EXPECT_TRUE(amountsEqual(1.004, 1.0));
    EXPECT_TRUE(amountsEqual(1.0, 1.004));
    EXPECT_FALSE(amountsEqual(1.01, 1.0));
    EXPECT_FALSE(amountsEqual(1.0, 1.01));
    EXPECT_FALSE(amountsEqual(nan, nan));
}

}  // namespace
