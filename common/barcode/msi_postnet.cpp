#include "common/barcode/symbology_encoders.h"

#include "common/barcode/check_digits.h"

namespace {

// MSI: four bits per digit, most significant first; 0 = narrow bar and wide
// space, 1 = wide bar and narrow space.
std::string msiDigit(char digit) {
    const int value = digit - '0';
    std::string modules;
    for (int bit = 3; bit >= 0; --bit)
        modules += (value >> bit) & 1 ? "60" : "51";
    return modules;
}

// POSTNET: five bars per digit, "1" full and "0" half height.
constexpr const char *postNetPatterns[10] = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100",
};

}  // namespace

std::string encodeMsi(const std::string &text) {
    std::string modules = "60";
    for (char digit : text)
        modules += msiDigit(digit);
    modules += msiDigit(msiCheckDigit(text));
    return modules + "515";
}

std::string encodePostNet(const std::string &text) {
    std::string modules = "51";
    for (char digit : text)
        for (const char *bar = postNetPatterns[digit - '0']; *bar; ++bar)
            modules += *bar == '1' ? "51" : "A1";
    return modules + "5";
}
