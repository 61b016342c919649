#include "common/barcode/symbology_encoders.h"

#include <string_view>

#include "common/barcode/barcode_error.h"
#include "common/barcode/encoder_text.h"

namespace {

constexpr std::string_view codabarCharacters = "0123456789-$:/.+ABCD";
// Seven elements, bar first, "1" = wide.
constexpr const char *codabarPatterns[20] = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
    "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
    "1010100", "0010101", "0011010", "0101001", "0001011", "0001110",
};

std::string patternModules(char c) {
    const char *pattern = codabarPatterns[codabarCharacters.find(c)];
    std::string modules;
    for (int i = 0; i < 7; ++i) {
        const bool bar = i % 2 == 0;
        const bool wide = pattern[i] == '1';
        modules += bar ? (wide ? '6' : '5') : (wide ? '1' : '0');
    }
    return modules;
}

}  // namespace

std::string encodeCodabar(const std::string &text) {
    std::string modules = patternModules('A') + "0";
    for (char c : text) {
        // A-D are start and stop characters; inside the data a reader would
        // take them for the end of the symbol.
        if (codabarCharacters.find(c) >= 16)
            throw BarcodeError(badDataMessage("Codabar", text));
        modules += patternModules(c) + "0";
    }
    return modules + patternModules('B');
}
