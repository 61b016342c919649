/*
 * Encodes Code 39 into module characters. Each data character's index in code39Characters is both
 * its check value and its pattern row. Each pattern's nine elements alternate bar and space, and a
 * narrow space follows every character except the final stop. The start/stop pattern frames the
 * text, with an optional modulo-43 check character before the stop. The extended form first
 * rewrites every ASCII byte as one or two plain Code 39 characters and then encodes that text.
 */
#include "common/barcode/symbology_encoders.h"

#include <string_view>

#include "common/barcode/barcode_error.h"
#include "common/barcode/encoder_text.h"

namespace {

// Characters in check-value order (0-42) and their nine elements, bar first,
// "1" = wide.
constexpr std::string_view code39Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr const char *code39Patterns[43] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000",
    "001110000", "000100101", "100100100", "001100100", "100001001", "001001001",
    "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110",
    "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010",
};
constexpr const char *code39StartStop = "010010100";

// Bars become '5' or '6' and spaces become '0' or '1', which are the narrow and wide entries of
// the module widths.
std::string patternModules(const char *pattern) {
    std::string modules;
    for (int i = 0; i < 9; ++i) {
        const bool bar = i % 2 == 0;
        const bool wide = pattern[i] == '1';
        modules += bar ? (wide ? '6' : '5') : (wide ? '1' : '0');
    }
    return modules;
}

// Full ASCII: the Code 39 sequence of every character 0-127.
constexpr const char *fullAsciiSequences[128] = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "/M", "/N", "/O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",
};

}  // namespace

std::string encodeCode39(const std::string &text, bool checksum) {
    // The trailing "0" is the narrow gap that separates adjacent characters.
    std::string modules = patternModules(code39StartStop) + "0";
    int sum = 0;
    for (char c : text) {
        const auto value = code39Characters.find(c);
        // Lowercase letters and any character outside the 43 raise BarcodeError.
        if (value == std::string_view::npos)
            throw BarcodeError(badDataMessage("Code39", text));
        modules += patternModules(code39Patterns[value]) + "0";
        sum += static_cast<int>(value);
    }
    if (checksum)
        modules += patternModules(code39Patterns[sum % 43]) + "0";
    return modules + patternModules(code39StartStop);
}

std::string encodeCode39Extended(const std::string &text, bool checksum) {
    std::string expanded;
    // The unsigned cast makes bytes of 128 and above fail the range check instead of indexing the
    // table with a negative value.
    for (unsigned char c : text) {
        if (c > 127)
            throw BarcodeError(badDataMessage("Code39", text));
        // 'a' (97) expands to "+A". The check character is computed over this expanded text.
        expanded += fullAsciiSequences[c];
    }
    return encodeCode39(expanded, checksum);
}
