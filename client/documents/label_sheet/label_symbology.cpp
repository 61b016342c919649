#include "client/documents/label_sheet/label_symbology.h"

#include <algorithm>

#include "common/barcode/check_digits.h"

using enum TBarcodeType;

namespace {

constexpr TBarcodeType listTypes[labelSymbologyCount] = {
    bcCode128B, bcCodeEAN128B, bcCode39, bcCode93, bcCode_2_5_interleaved, bcCodeEAN13, bcCodeEAN8, bcCodeUPC_A,
};

// The body of an EAN/UPC number: zeros in front up to `length` digits, or
// its first `length` digits.
std::string fitted(std::string_view digits, std::size_t length) {
    if (digits.size() >= length) return std::string(digits.substr(0, length));
    return std::string(length - digits.size(), '0') + std::string(digits);
}

PreparedBarcode refused(const char *message) { return {false, {}, message}; }

}  // namespace

const std::vector<std::string> &labelSymbologyNames() {
    static const std::vector<std::string> names = {
        "Code 128B", "EAN128B", "Code 39", "Code 93", "Code 25", "EAN13", "EAN8", "UPC_A",
    };
    return names;
}

std::optional<TBarcodeType> labelSymbologyType(int index) {
    if (index < 0 || index >= labelSymbologyCount) return std::nullopt;
    return listTypes[index];
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PreparedBarcode prepareLabelBarcode(TBarcodeType type, std::string_view text) {
    switch (type) {
    case bcCodeEAN13:
        if (!allDigits(text)) return refused("EAN13 條碼的首字串必須是數字.");
        return {true, CheckSumModulo10(fitted(text, 12)), {}};
    case bcCodeEAN8:
        if (!allDigits(text)) return refused("EAN8 條碼的首字串必須是數字.");
        return {true, CheckSumModulo10(fitted(text, 7)), {}};
    case bcCodeUPC_A:
        if (!allDigits(text)) return refused("UPC_A 條碼的首字串必須是數字.");
        return {true, CheckSumModulo10(fitted(text, 11)), {}};
    case bcCode_2_5_interleaved:
        if (!allDigits(text)) return refused("Code 25 條碼的首字串必須是數字.");
        return {true, std::string(text), {}};
    default:
        return {true, std::string(text), {}};
    }
}
