/*
 * Parses a whole text as an int32 with from_chars. from_chars takes a '-' but no '+', so one
 * leading '+' is stripped by hand first.
 */
#include "common/core/strict_integer.h"

#include <charconv>

std::optional<std::int32_t> parseStrictInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    // "+" alone and "++5" are refused here; "+-5" is refused above.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int32_t value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
