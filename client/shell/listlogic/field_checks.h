#pragma once
// Checks of what the employee typed, made before anything is sent.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A whole number as typed in a number box: blanks around it, an optional
// minus, decimal digits, within int32. Anything else (empty included) gives
// nothing.
std::optional<std::int32_t> readWholeNumber(std::string_view text);

// The number of bytes the text takes on the wire (Big5); nothing when it has
// no Big5 form.
std::optional<std::size_t> big5Length(std::string_view utf8);

// True when the text can travel as it is: it has a Big5 form and no NUL.
bool sendableText(std::string_view utf8);
