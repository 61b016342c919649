#pragma once
// Counts in files the client reads (data.txt, item and product sheets): a
// decimal integer with an optional sign, nothing else (no blanks, no
// separators), within int32.
#include <cstdint>
#include <optional>
#include <string_view>

std::optional<std::int32_t> parseStrictInteger(std::string_view text);
