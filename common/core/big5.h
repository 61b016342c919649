#pragma once
// Conversion between the Big5 texts of the wire (code page 950, Big5 with the
// common extensions) and the UTF-8 texts of the database and the windows.
// This is the only place that converts; a text that cannot be converted is
// an error, never silently replaced.
#include <stdexcept>
#include <string>
#include <string_view>

class TextConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throw TextConversionError on a byte sequence that has no counterpart.
std::string big5ToUtf8(std::string_view big5);
std::string utf8ToBig5(std::string_view utf8);

// The same, reporting failure by the return value instead of an exception.
bool tryBig5ToUtf8(std::string_view big5, std::string &utf8);
bool tryUtf8ToBig5(std::string_view utf8, std::string &big5);

// True when the byte can start a two-byte Big5 character; the byte after it
// is a trail byte that may look like ASCII ('\\', '|', '[' ...).
inline bool isBig5LeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
