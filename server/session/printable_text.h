#pragma once
// Texts from outside (an employee id, a condition) end up in log lines; a
// control character in them must not start a new line or drive a terminal.
#include <string>
#include <string_view>

// The UTF-8 text with every C0 and C1 control character and DEL written as
// "\xHH" (the code point in hex), so a log line cannot be split or forged.
// Bytes that are not valid UTF-8 are escaped the same way.
std::string printableText(std::string_view text);
