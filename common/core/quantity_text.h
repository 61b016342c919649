#pragma once
// A quantity as an employee types it into a document: a whole number of
// units. Every document window, its totals, its list rows and the label
// counts read quantities through this one function, so that what is shown,
// added up and stored is the same number.
#include <cstdint>
#include <optional>
#include <string_view>

// Digits with an optional leading '-' or '+', thousands separators allowed
// where they group three digits ("1,000", "-12,345"), blanks around it
// ignored, within int32. Nothing for anything else: decimals ("1.5"),
// exponents ("1e3"), full-width digits ("１２"), a blank text.
std::optional<std::int32_t> parseQuantityText(std::string_view text);
