#pragma once
// Number boxes of the label designer: millimetres and counts are read with
// strict conversions (no empty text, no separators) and written back in the
// shortest plain decimal form ("15.15", "5", "26.7").
#include <cstdint>
#include <string>
#include <string_view>

// Throws NumberConversionError (common/core/number_text.h) on anything but a
// decimal number; blanks around it are allowed.
double strictFloat(std::string_view text);
// Throws NumberConversionError on anything but a whole number in int32 range.
std::int32_t strictInt(std::string_view text);

std::string plainNumberText(double value);
