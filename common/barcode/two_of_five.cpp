/*
 * Encodes digit strings in three 2-of-5 variants that share one table of five narrow/wide flags
 * per digit. Callers must pass digits only, because isWide indexes the table by digit - '0'. '5'
 * and '6' are narrow and wide bars; '0' and '1' are narrow and wide spaces.
 */
#include "common/barcode/symbology_encoders.h"

#include "common/barcode/encoder_text.h"

namespace {

// Narrow (0) or wide (1) for the five elements of each digit.
constexpr const char *twoOfFivePatterns[10] = {
    "00110", "10001", "01001", "11000", "00101",
    "10100", "01100", "00011", "10010", "01010",
};

bool isWide(char digit, int element) { return twoOfFivePatterns[digit - '0'][element] == '1'; }

}  // namespace

std::string encode2of5Interleaved(std::string &text) {
    // An odd digit count gets a leading zero so no digit is left out.
    if (text.size() % 2 == 1)
        text.insert(0, 1, '0');
    std::string modules = "5050";
    // Each pair interleaves: the first digit sets the bar widths and the second sets the space
    // widths.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        for (int element = 0; element < 5; ++element) {
            modules += isWide(text[i], element) ? '6' : '5';
            modules += isWide(text[i + 1], element) ? '1' : '0';
        }
    }
    return modules + "605";
}

std::string encode2of5Industrial(const std::string &text) {
    std::string modules = "606050";
    for (char digit : text)
        for (int element = 0; element < 5; ++element)
            modules += isWide(digit, element) ? "60" : "50";
    return modules + "605060";
}

std::string encode2of5Matrix(const std::string &text) {
    std::string modules = "705050";
    for (char digit : text) {
        for (int element = 0; element < 5; ++element) {
            // Elements alternate bar and space, starting on a bar.
            const bool bar = element % 2 == 0;
            modules += isWide(digit, element) ? (bar ? '6' : '1') : (bar ? '5' : '0');
        }
        // A narrow space separates one digit from the next.
        modules += '0';
    }
    return modules + "70505";
}
