/*
 * Parses a typed quantity in stages. It trims blanks, takes one sign, and checks that only ASCII
 * digits and commas remain and that the commas group correctly. Only then does it add up the
 * digits in 64 bits, so that an overflow is caught before the value is narrowed to int32.
 */
#include "common/core/quantity_text.h"

#include <limits>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1234" or "1,234,567": plain digits, or groups of three after a first
// group of one to three.
bool wellGrouped(std::string_view digits) {
    if (digits.find(',') == std::string_view::npos) return true;
    std::size_t group = 0;
    bool first = true;
    for (const char c : digits) {
        if (c == ',') {
            // A group before a comma must have 1 to 3 digits when it is the first and exactly 3
            // after that. "12,34,567" fails at "34", and ",," fails on its empty group.
            if (group == 0 || group > 3 || (!first && group != 3)) return false;
            first = false;
            group = 0;
        } else {
            ++group;
        }
    }
    // The last group must also have three digits, which refuses "1,23" and a trailing comma such
    // as "1,".
    return group == 3;
}

} // namespace

std::optional<std::int32_t> parseQuantityText(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The first character after the sign must be a digit, so "-", "+-5" and ",123" are refused.
    if (text.empty() || !isDigit(text.front())) return std::nullopt;
    for (const char c : text)
        if (!isDigit(c) && c != ',') return std::nullopt;
    if (!wellGrouped(text)) return std::nullopt;
    // Up to 2^31 fits: the magnitude of int32's lowest value.
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c == ',') continue;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping at 2^31 keeps the int64 from overflowing on long digit strings while still
        // letting "-2147483648" through.
        if (magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "2147483648" gets here with magnitude 2^31 and is refused, because only its negative fits.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return std::int32_t(value);
}
