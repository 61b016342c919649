/*
 * Strict text-to-number reading for the label designer's boxes, plus the shortest decimal text of
 * a double. Any text that is not wholly a number throws NumberConversionError, with the text
 * quoted.
 */
#include "client/documents/label_sheet/label_numbers.h"

#include "common/core/number_text.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // All-blank text becomes empty, which both readers refuse.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

[[noreturn]] void notANumber(std::string_view text) {
    throw NumberConversionError("'" + std::string(text) + "' is not a valid number");
}

}  // namespace

double strictFloat(std::string_view text) {
    std::string_view digits = trimmed(text);
    // from_chars takes no leading plus sign, so it is dropped here: "+2.5" reads as 2.5.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    // The fixed format reads no exponent, so "1e3" stops after "1" and is refused because it was
    // not wholly read.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    // Infinity and NaN texts parse, but are refused here.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        notANumber(text);
    return value;
}

std::int32_t strictInt(std::string_view text) {
    std::string_view digits = trimmed(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value beyond int32, such as "3000000000", gives result_out_of_range and throws.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) notANumber(text);
    return value;
}

std::string plainNumberText(double value) {
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}
