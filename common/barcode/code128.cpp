/*
 * Encodes Code 128 and its EAN variants as a list of symbol values. The list holds a start value
 * fixed by the type, FNC1 for the EAN types, the data values of the one code set the type selects,
 * a weighted check value and the stop. The widths of all the values are joined, and
 * widthTextToModules turns them into modules. The text is taken by reference and may come back
 * changed: an EAN type with checksum set gains a check digit, and set C pads an odd-length text
 * with a leading zero. Unmappable characters and any other type raise BarcodeError.
 */
#include "common/barcode/symbology_encoders.h"

#include <vector>

#include "common/barcode/barcode_error.h"
#include "common/barcode/check_digits.h"
#include "common/barcode/encoder_text.h"
#include "common/barcode/width_text.h"

namespace {

// Element widths of the values 0-105.
constexpr const char *code128Widths[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};
constexpr int fnc1Value = 102;
constexpr int startAValue = 103;
constexpr int startBValue = 104;
constexpr int startCValue = 105;
// The stop has seven elements, one more than the six of every value.
constexpr const char *stopWidths = "2331112";

enum class CodeSet { A, B, C };

// Set A: space to underscore (0-63), then the control characters (64-95).
int valueInSetA(unsigned char c) {
    if (c >= 32 && c <= 95)
        return c - 32;
    if (c < 32)
        return c + 64;
    return -1;
}

// Set B: space to DEL (0-95).
int valueInSetB(unsigned char c) { return c >= 32 && c <= 127 ? c - 32 : -1; }

}  // namespace

std::string encodeCode128(std::string &text, const EncodeOptions &options) {
    CodeSet set;
    bool ean = false;
    switch (options.type) {
    // Each EAN type marks ean and then shares the branch of its plain set.
    case TBarcodeType::bcCodeEAN128A: ean = true; [[fallthrough]];
    case TBarcodeType::bcCode128A: set = CodeSet::A; break;
    case TBarcodeType::bcCodeEAN128B: ean = true; [[fallthrough]];
    case TBarcodeType::bcCode128B: set = CodeSet::B; break;
    case TBarcodeType::bcCodeEAN128C: ean = true; [[fallthrough]];
    case TBarcodeType::bcCode128C: set = CodeSet::C; break;
    default:
        throw BarcodeError(std::string(barcodeClassName) + ": wrong BarcodeType in Code_128");
    }

    std::vector<int> values;
    values.push_back(set == CodeSet::A ? startAValue : set == CodeSet::B ? startBValue : startCValue);
    if (ean) {
        values.push_back(fnc1Value);
        // Only the EAN types look at checksum; the plain types ignore it.
        if (options.checksum)
            text = checkSumWith(options.method, text);
    }

    if (set == CodeSet::C) {
        // "123" becomes "0123" and encodes as the values 1 and 23.
        if (text.size() % 2 == 1)
            text.insert(0, 1, '0');
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const char high = text[i], low = text[i + 1];
            if (high < '0' || high > '9' || low < '0' || low > '9')
                throw BarcodeError(badDataMessage("Code128", text));
            values.push_back((high - '0') * 10 + (low - '0'));
        }
    } else {
        for (unsigned char c : text) {
            const int value = set == CodeSet::A ? valueInSetA(c) : valueInSetB(c);
            if (value < 0)
                throw BarcodeError(badDataMessage("Code128", text));
            values.push_back(value);
        }
    }

    // Check symbol: the start counts once, every later symbol by its position.
    int sum = values[0];
    for (std::size_t position = 1; position < values.size(); ++position)
        sum += values[position] * static_cast<int>(position);

    std::string widths;
    for (int value : values)
        widths += code128Widths[value];
    widths += code128Widths[sum % 103];
    widths += stopWidths;
    return widthTextToModules(widths);
}
