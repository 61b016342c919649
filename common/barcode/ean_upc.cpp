#include "common/barcode/symbology_encoders.h"

#include "common/barcode/barcode_error.h"
#include "common/barcode/check_digits.h"
#include "common/barcode/encoder_text.h"

namespace {

// Element widths of the L-code (set A), space first. The R-code (set C) has
// the same widths bar first; the G-code (set B) is the R-code read backwards.
constexpr const char *lCodeWidths[10] = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112",
};

enum class DigitSet { L, G, R };

std::string digitModules(char digit, DigitSet set) {
    std::string widths = lCodeWidths[digit - '0'];
    if (set == DigitSet::G)
        widths = std::string(widths.rbegin(), widths.rend());
    const bool barFirst = set == DigitSet::R;
    std::string modules;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const bool bar = (i % 2 == 0) == barFirst;
        modules += static_cast<char>((bar ? '5' : '0') + (widths[i] - '1'));
    }
    return modules;
}

// Sets of digits 2-7 of an EAN-13 symbol by its first digit ("A" = L, "B" = G).
constexpr const char *ean13Parity[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// UPC-E number system 0 by check digit: "E" = even (G-code), "o" = odd (L-code).
// Without its first letter, a row is the 5-digit add-on's parity.
constexpr const char *upcEParity[10] = {
    "EEEooo", "EEoEoo", "EEooEo", "EEoooE", "EoEEoo", "EooEEo", "EoooEE", "EoEoEo", "EoEooE", "EooEoE",
};

void requireLength(const std::string &text, std::size_t length, const char *name) {
    if (text.size() != length)
        throw BarcodeError(std::string("Invalid Text len (") + name + ")");
}

void requireAtMost(const std::string &text, std::size_t length, const char *name) {
    if (text.size() > length)
        throw BarcodeError(std::string("Invalid Text len (") + name + ")");
}

std::string addOnDigit(char digit, char parity) {
    return digitModules(digit, parity == 'E' ? DigitSet::G : DigitSet::L);
}

}  // namespace

std::string encodeEan8(const std::string &text, const EncodeOptions &options) {
    std::string digits;
    if (options.checksum) {
        digits = padWithZeros(text, 7);
        requireAtMost(digits, 7, "EAN8");
        digits = checkSumWith(options.method, digits);
    } else {
        digits = padWithZeros(text, 8);
    }
    requireLength(digits, 8, "EAN8");

    std::string modules = "505";
    for (int i = 0; i < 4; ++i)
        modules += digitModules(digits[i], DigitSet::L);
    modules += "05050";
    for (int i = 4; i < 8; ++i)
        modules += digitModules(digits[i], DigitSet::R);
    return modules + "505";
}

std::string encodeEan13(const std::string &text, const EncodeOptions &options) {
    const std::string digits = options.checksum
                                   ? checkSumWith(options.method, padWithZeros(text, 12))
                                   : padWithZeros(text, 13);
    requireLength(digits, 13, "EAN13");

    const char *parity = ean13Parity[digits[0] - '0'];
    std::string modules = "505";
    for (int i = 1; i < 7; ++i)
        modules += digitModules(digits[i], parity[i - 1] == 'A' ? DigitSet::L : DigitSet::G);
    modules += "05050";
    for (int i = 7; i < 13; ++i)
        modules += digitModules(digits[i], DigitSet::R);
    return modules + "505";
}

std::string encodeUpcA(std::string &text, const EncodeOptions &options) {
    // With Checksum the text holds the 11 data digits, possibly followed by
    // a check digit that is worked out again; without, all 12 digits.
    text = padWithZeros(text, options.checksum ? 11 : 12);
    requireAtMost(text, 12, "UPC_A");
    if (options.checksum)
        text = checkSumWith(options.method, text.substr(0, 11));
    requireLength(text, 12, "UPC_A");

    std::string modules = "505";
    for (int i = 0; i < 6; ++i)
        modules += digitModules(text[i], DigitSet::L);
    modules += "05050";
    for (int i = 6; i < 12; ++i)
        modules += digitModules(text[i], DigitSet::R);
    return modules + "505";
}

std::string encodeUpcE(std::string &text, const EncodeOptions &options) {
    // As for UPC-A: six data digits and a check digit, or with Checksum the
    // six data digits (a check digit after them is worked out again).
    text = padWithZeros(text, options.checksum ? 6 : 7);
    requireAtMost(text, 7, "UPC_E");
    const bool systemOne = options.type == TBarcodeType::bcCodeUPC_E1;
    // The parity comes from the check digit of the UPC-A number the six
    // digits stand for.
    const std::string body = text.substr(0, 6);
    const char check = CheckSumModulo10(expandUpcE(systemOne ? '1' : '0', body)).back();
    if (options.checksum)
        text = body + check;

    const char *parity = upcEParity[check - '0'];
    std::string modules = "505";
    for (int i = 0; i < 6; ++i) {
        const bool even = (parity[i] == 'E') != systemOne;
        modules += digitModules(text[i], even ? DigitSet::G : DigitSet::L);
    }
    return modules + "050505";
}

std::string encodeUpcSupp2(std::string &text, const EncodeOptions &options) {
    text = padWithZeros(text, 2);
    requireAtMost(text, 3, "UPC Supp2");
    const std::string digits = text.substr(0, 2);
    static constexpr const char *parities[4] = {"oo", "oE", "Eo", "EE"};
    const char *parity = parities[std::stoi(digits) % 4];
    if (options.checksum)
        text = digits + addOnCheckDigit(digits);
    return "506" + addOnDigit(digits[0], parity[0]) + "05" + addOnDigit(digits[1], parity[1]);
}

std::string encodeUpcSupp5(std::string &text, const EncodeOptions &options) {
    text = padWithZeros(text, 5);
    requireAtMost(text, 6, "UPC Supp5");
    const std::string digits = text.substr(0, 5);
    const char check = addOnCheckDigit(digits);
    if (options.checksum)
        text = digits + check;
    const char *parity = upcEParity[check - '0'] + 1;
    std::string modules = "506";
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            modules += "05";
        modules += addOnDigit(digits[i], parity[i]);
    }
    return modules;
}
