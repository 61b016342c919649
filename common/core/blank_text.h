#pragma once
// Blanks around a UTF-8 text: ASCII white space (space, tab, line breaks),
// the no-break space and the full-width space U+3000 that Chinese input
// methods type.
#include <string_view>

std::string_view withoutSurroundingBlanks(std::string_view utf8);

// True when the text holds nothing but blanks (or nothing at all).
inline bool isBlankText(std::string_view utf8) { return withoutSurroundingBlanks(utf8).empty(); }
