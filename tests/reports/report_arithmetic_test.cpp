#include "server/reports/report_arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

TEST(ReportArithmetic, AmountsAreCutAfterEveryAdditionAndNeverOverflow) {
    struct Case {
        std::int64_t start;
        std::int32_t quantity;
        double price;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 1, 1.5, 1},
        {1, 1, 1.5, 2},                     // 2.5 cut to 2
        {0, -5, 1.5, -7},                   // cut toward zero
        {3, -1, 0.4, 2},                    // 2.6 -> 2
        {int64Max - 10, 1000, 1e6, int64Max},
        {int64Min + 10, -1000, 1e6, int64Min},
        {0, 2147483647, 1e300, int64Max},
        {42, 1, std::nan(""), 42},          // a cost that is not a number adds nothing
        {42, 1, HUGE_VAL, int64Max},
        // Prices are kept in single precision: 2.3 is stored as 2.2999999523,
        // yet ten of them are 23, also in large counts and below zero.
        {0, 10, double(2.3f), 23},
        {0, 100000, double(2.3f), 230000},
        {0, -10, double(2.3f), -23},
        {0, 7, double(0.7f), 4},            // 4.9 is still cut to 4
        {0, 3, 2.3, 6},                      // a double cost the same way: 6.9 -> 6
        {0, 1, 1e-30, 0},                    // too many digits for exact work: binary path
    };
    for (const Case &c : cases) {
        std::int64_t amount = c.start;
        addTruncated(amount, c.quantity, c.price);
        EXPECT_EQ(amount, c.expected) << c.start << " + " << c.quantity << " x " << c.price;
    }
}

TEST(ReportArithmetic, SumsQuotientsAndInt32FieldsStayInRange) {
    std::int64_t sum = int64Max - 1;
    addClamped(sum, 5);
    EXPECT_EQ(sum, int64Max);
    sum = int64Min + 1;
    addClamped(sum, -5);
    EXPECT_EQ(sum, int64Min);

    EXPECT_EQ(divideTruncated(1000, 3), 333);
    EXPECT_EQ(divideTruncated(-1000, 3), -333);
    EXPECT_EQ(divideTruncated(int64Min, -1), int64Max);

    EXPECT_EQ(clampToInt32(std::int64_t{1} << 40), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(clampToInt32(-(std::int64_t{1} << 40)), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(clampToInt32(-7), -7);

    EXPECT_EQ(stockValue(6, 10.5), 63.0f);
    EXPECT_EQ(stockValue(3, 0.1), static_cast<float>(3 * 0.1));  // rounded once, from the double product
    EXPECT_EQ(stockValue(2147483647, 1e300), FLT_MAX);
    EXPECT_EQ(stockValue(-2147483647, 1e300), -FLT_MAX);
}

}  // namespace
