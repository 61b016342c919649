#include "server/reports/report_arithmetic.h"

#include <cmath>
#include <limits>

namespace {

// 2^63 as a double: the first value past the int64 range.
constexpr double int64Limit = 9223372036854775808.0;

}  // namespace

void addTruncated(std::int64_t &amount, std::int32_t quantity, double price) {
    const double sum = std::trunc(static_cast<double>(amount) + static_cast<double>(quantity) * price);
    if (std::isnan(sum))
        return;
    if (sum >= int64Limit)
        amount = std::numeric_limits<std::int64_t>::max();
    else if (sum < -int64Limit)
        amount = std::numeric_limits<std::int64_t>::min();
    else
        amount = static_cast<std::int64_t>(sum);
}

void addClamped(std::int64_t &sum, std::int64_t value) {
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t divideTruncated(std::int64_t amount, std::int64_t quantity) {
    if (quantity == -1 && amount == std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::max();
    return amount / quantity;
}

std::int32_t clampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

float stockValue(std::int64_t quantity, double averageCost) {
    const double value = static_cast<double>(quantity) * averageCost;
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::max();
    if (value < -largest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}
