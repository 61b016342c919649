#pragma once
// Code 128 and Code 93 tables are written as element widths 1-4 in the
// published notation, alternating bar, space, bar, ... from a bar.
#include <string>
#include <string_view>

// Turns a whole symbol's width text into module characters: bars "5"-"8",
// spaces "0"-"3".
std::string widthTextToModules(std::string_view widths);
