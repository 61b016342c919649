/*
 * Blends a quantity change at a price into an average cost using 64-bit totals and double
 * arithmetic. It returns 0 in place of a result over a zero or negative total, and in place of a
 * non-finite or negative blend.
 */
#include "server/postings/moving_average.h"

#include <cmath>

double movingAverageCost(std::int64_t quantity, double average, std::int64_t change, double price) {
    const std::int64_t total = quantity + change;
    if (total <= 0) return 0;
    const double value = (static_cast<double>(quantity) * average + static_cast<double>(change) * price) /
                         static_cast<double>(total);
    if (!std::isfinite(value) || value < 0) return 0;
    return value;
}
