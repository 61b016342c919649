/*
 * Checks that printableText keeps printable UTF-8, backslashes included, and writes each control
 * character and each byte that is not valid UTF-8 as \x followed by two upper-case hex digits.
 */
#include "server/session/printable_text.h"

#include <gtest/gtest.h>

TEST(PrintableText, EscapesControlCharactersOnly) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"ADMIN", "ADMIN"},
        {"陳大文 O'Brien\\", "陳大文 O'Brien\\"},
        {"A\nB\r", "A\\x0AB\\x0D"},
        {std::string("\0\x1B[2J\x7F", 6), "\\x00\\x1B[2J\\x7F"},
        {"\xC2\x85next", "\\x85next"},  // U+0085, the C1 line break
        {"\xC2\xA0", "\xC2\xA0"},        // U+00A0 is printable
        {"\xFF\xE4\xB8", "\\xFF\\xE4\\xB8"},  // not UTF-8
        {"\xE4\xB8\xAD", "中"},
    };
    for (const auto &c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.out;
}
