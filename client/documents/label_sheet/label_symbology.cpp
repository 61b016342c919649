#include "client/documents/label_sheet/label_symbology.h"

#include <algorithm>

#include "common/barcode/check_digits.h"
#include "common/core/blank_text.h"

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

struct CheckedNumber {
    std::size_t bodyLength;  // digits before the check digit
    const char *notDigits;
    const char *wrongCheckDigit;
};

// EAN and UPC: the body fitted to its length with its check digit. A number
// of the symbol's full length keeps its own digits: when its check digit is
// not the right one it is refused, since the label would carry another
// number than the one given.
PreparedBarcode withCheckDigit(std::string_view text, const CheckedNumber &number) {
    if (!allDigits(text)) return refused(number.notDigits);
    std::string symbol = CheckSumModulo10(fitted(text, number.bodyLength));
    if (text.size() == symbol.size() && text != symbol) return refused(number.wrongCheckDigit);
    return {true, std::move(symbol), {}};
}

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
    // Nothing to encode: a symbol of its own would scan as zeros (EAN, UPC),
    // as blanks, or as nothing at all.
    if (isBlankText(text)) return refused("沒有條碼.");
    switch (type) {
    case bcCodeEAN13:
        return withCheckDigit(text, {12, "EAN13 條碼的首字串必須是數字.", "EAN13 條碼的檢查碼不正確."});
    case bcCodeEAN8:
        return withCheckDigit(text, {7, "EAN8 條碼的首字串必須是數字.", "EAN8 條碼的檢查碼不正確."});
    case bcCodeUPC_A:
        return withCheckDigit(text, {11, "UPC_A 條碼的首字串必須是數字.", "UPC_A 條碼的檢查碼不正確."});
    case bcCode_2_5_interleaved:
        if (!allDigits(text)) return refused("Code 25 條碼的首字串必須是數字.");
        return {true, std::string(text), {}};
    default:
        return {true, std::string(text), {}};
    }
}
