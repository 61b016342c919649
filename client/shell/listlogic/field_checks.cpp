/*
 * Parses typed numbers strictly as int32 and tests whether a text converts to Big5.
 */
#include "client/shell/listlogic/field_checks.h"

#include "common/core/big5.h"

#include <charconv>
#include <string>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::int32_t> readWholeNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // A leading plus is refused here. Below, from_chars rejects values outside int32, and the end
    // check rejects any trailing character, such as in "12a" or "1.5".
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::size_t> big5Length(std::string_view utf8) {
    std::string big5;
    // The length counts the converted Big5 bytes, not the UTF-8 input.
    if (!tryUtf8ToBig5(utf8, big5)) return std::nullopt;
    return big5.size();
}

bool sendableText(std::string_view utf8) {
    return utf8.find('\0') == std::string_view::npos && big5Length(utf8).has_value();
}
