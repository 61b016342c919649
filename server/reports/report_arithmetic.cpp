#include "server/reports/report_arithmetic.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// 2^63 as a double: the first value past the int64 range.
constexpr double int64Limit = 9223372036854775808.0;

// A price as the decimal a person typed: digits and the count of them after
// the point. Prices are stored in single precision, so 2.3 is kept as
// 2.2999999523...; cutting 10 x that toward zero would give 22, not 23.
struct DecimalPrice {
    __int128 digits = 0;
    int scale = 0;
};

// The shortest decimal that reads back as the stored value (as a float when
// the value is one, else as a double). False when it needs more digits than
// exact arithmetic below can carry; the caller then works in binary.
bool decimalPrice(double price, DecimalPrice &out) {
    if (!std::isfinite(price)) return false;
    char text[512];
    const float single = static_cast<float>(price);
    const auto written = static_cast<double>(single) == price
                             ? std::to_chars(text, text + sizeof text, single, std::chars_format::fixed)
                             : std::to_chars(text, text + sizeof text, price, std::chars_format::fixed);
    if (written.ec != std::errc()) return false;
    bool negative = false, afterPoint = false;
    int significant = 0;
    for (const char *c = text; c != written.ptr; ++c) {
        if (*c == '-') { negative = true; continue; }
        if (*c == '.') { afterPoint = true; continue; }
        out.digits = out.digits * 10 + (*c - '0');
        if (out.digits != 0) ++significant;
        if (afterPoint) ++out.scale;
        if (significant > 18 || out.scale > 18) return false;
    }
    if (negative) out.digits = -out.digits;
    return true;
}

__int128 powerOfTen(int exponent) {
    __int128 value = 1;
    while (exponent-- > 0) value *= 10;
    return value;
}

void storeClamped(std::int64_t &amount, __int128 value) {
    if (value > std::numeric_limits<std::int64_t>::max())
        amount = std::numeric_limits<std::int64_t>::max();
    else if (value < std::numeric_limits<std::int64_t>::min())
        amount = std::numeric_limits<std::int64_t>::min();
    else
        amount = static_cast<std::int64_t>(value);
}

}  // namespace

void addTruncated(std::int64_t &amount, std::int32_t quantity, double price) {
    DecimalPrice decimal;
    if (decimalPrice(price, decimal)) {
        // Exact: (amount x 10^scale + quantity x digits) / 10^scale, cut toward zero.
        const __int128 unit = powerOfTen(decimal.scale);
        storeClamped(amount, (static_cast<__int128>(amount) * unit + quantity * decimal.digits) / unit);
        return;
    }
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
