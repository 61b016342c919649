#pragma once
// The longest login code and password an employee may have. A Login must
// always fit in the small body a connection may send before it has logged
// in, so both texts are bounded wherever they are set; the client's boxes
// use the same figures.
#include <cstdint>
#include <string_view>

inline constexpr int maxPasswordLength = 32;    // characters
inline constexpr int maxEmployeeIdLength = 32;  // characters

// The largest Login body a valid employee can send: protocol version and
// computer identity, then both texts in Big5 (at most two bytes a
// character) with their NULs.
inline constexpr std::uint32_t longestLoginBody = 4 + 4 + (2 * maxEmployeeIdLength + 1) + (2 * maxPasswordLength + 1);

// Characters (code points) of a UTF-8 text: every byte that does not continue
// a sequence starts a character.
constexpr int characterCount(std::string_view utf8) {
    int count = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

constexpr bool passwordFits(std::string_view utf8) { return characterCount(utf8) <= maxPasswordLength; }
constexpr bool employeeIdFits(std::string_view utf8) { return characterCount(utf8) <= maxEmployeeIdLength; }
