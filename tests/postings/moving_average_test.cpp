/*
 * Table test of movingAverageCost(quantity, average, change, price). A receipt of 10 at 4.0 onto
 * 10 at 2.0 gives (10*2 + 10*4)/20 = 3.0, and reversing it gives (20*3 − 10*4)/10 = 2.0. Every
 * case whose new total is 0 or less, or whose blend is negative, such as (12*3 − 10*4)/2 = −2,
 * expects 0.
 */
#include "server/postings/moving_average.h"

#include <gtest/gtest.h>

namespace {

struct AverageCase {
    const char *what;
    std::int64_t quantity;
    double average;
    std::int64_t change;
    double price;
    double expected;
};

TEST(MovingAverageCost, BlendsAndNeverDividesByNothingOrGoesNegative) {
    // Fields: what, quantity, average, change, price, expected.
    const AverageCase cases[] = {
        {"receipt blends by quantity", 10, 2.0, 10, 4.0, 3.0},
        {"reversing that receipt", 20, 3.0, -10, 4.0, 2.0},
        {"first receipt takes the price", 0, 0.0, 4, 2.5, 2.5},
        {"cancelled sale comes back at its cost", 5, 3.0, 5, 2.0, 2.5},
        {"reversing the whole quantity", 10, 2.0, -10, 4.0, 0.0},
        {"receipt that brings the total to 0", -5, 1.0, 5, 3.0, 0.0},
        {"negative total", 3, 2.0, -5, 1.0, 0.0},
        {"blend below 0", 12, 3.0, -10, 4.0, 0.0},
        {"negative price", 1, 1.0, 1, -5.0, 0.0},
    };
    // The case's description is printed on failure, so a failing row can be told from the others.
    for (const AverageCase &c : cases)
        EXPECT_DOUBLE_EQ(movingAverageCost(c.quantity, c.average, c.change, c.price), c.expected) << c.what;
}

}  // namespace
