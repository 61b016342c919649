#include "common/core/blank_text.h"

namespace {

constexpr std::string_view wideBlanks[] = {"\u00A0", "\u3000"};

bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The byte length of the blank that starts the text (or ends it, with
// `atEnd`); 0 when there is none.
std::size_t blankAt(std::string_view text, bool atEnd) {
    if (text.empty()) return 0;
    if (isAsciiBlank(atEnd ? text.back() : text.front())) return 1;
    for (std::string_view blank : wideBlanks)
        if (atEnd ? text.ends_with(blank) : text.starts_with(blank)) return blank.size();
    return 0;
}

}  // namespace

std::string_view withoutSurroundingBlanks(std::string_view utf8) {
    while (const std::size_t n = blankAt(utf8, false)) utf8.remove_prefix(n);
    while (const std::size_t n = blankAt(utf8, true)) utf8.remove_suffix(n);
    return utf8;
}
