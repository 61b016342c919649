/*
 * Maps each TBarcodeType to its table entry and to its encoder. symbologyData checks the range
 * before it indexes the table by the enumeration value. encodeSymbol dispatches on options.type
 * and passes text by reference, so encoders that rewrite it change the caller's text. For a value
 * outside the enumeration, both raise BarcodeError through wrongType.
 */
#include "common/barcode/symbology.h"

#include "common/barcode/barcode_error.h"

namespace {

// Indexed by the enumeration value, so the entries must stay in enumeration order; the bool is
// Num, true for digits-only symbologies.
constexpr TBCdata symbologies[barcodeTypeCount] = {
    {"2_5_interleaved", true}, {"2_5_industrial", true}, {"2_5_matrix", true},
    {"Code39", false},         {"Code39 Extended", false}, {"Code128A", false},
    {"Code128B", false},       {"Code128C", true},       {"Code93", false},
    {"Code93 Extended", false}, {"MSI", true},           {"PostNet", true},
    {"Codebar", false},        {"EAN8", true},           {"EAN13", true},
    {"UPC_A", true},           {"UPC_E0", true},         {"UPC_E1", true},
    {"UPC Supp2", true},       {"UPC Supp5", true},      {"EAN128A", false},
    {"EAN128B", false},        {"EAN128C", true},
};

[[noreturn]] void wrongType() {
    throw BarcodeError(std::string(barcodeClassName) + ": wrong BarcodeType");
}

bool isKnownBarcodeType(TBarcodeType type) {
    const int value = static_cast<int>(type);
    // Comparing as int catches values cast into the enum from outside its range, negative ones
    // included.
    return value >= 0 && value < barcodeTypeCount;
}

}  // namespace

const TBCdata &symbologyData(TBarcodeType type) {
    if (!isKnownBarcodeType(type))
        wrongType();
    return symbologies[static_cast<int>(type)];
}

std::string encodeSymbol(std::string &text, const EncodeOptions &options) {
    using enum TBarcodeType;
    switch (options.type) {
    case bcCode_2_5_interleaved: return encode2of5Interleaved(text);
    case bcCode_2_5_industrial: return encode2of5Industrial(text);
    case bcCode_2_5_matrix: return encode2of5Matrix(text);
    case bcCode39: return encodeCode39(text, options.checksum);
    case bcCode39Extended: return encodeCode39Extended(text, options.checksum);
    case bcCode128A:
    case bcCode128B:
    case bcCode128C:
    case bcCodeEAN128A:
    case bcCodeEAN128B:
    // These six types share one encoder, which receives the whole options, type included.
    case bcCodeEAN128C: return encodeCode128(text, options);
    case bcCode93: return encodeCode93(text);
    case bcCode93Extended: return encodeCode93Extended(text);
    case bcCodeMSI: return encodeMsi(text);
    case bcCodePostNet: return encodePostNet(text);
    case bcCodeCodabar: return encodeCodabar(text);
    case bcCodeEAN8: return encodeEan8(text, options);
    case bcCodeEAN13: return encodeEan13(text, options);
    case bcCodeUPC_A: return encodeUpcA(text, options);
    case bcCodeUPC_E0:
    // encodeUpcE chooses number system 1 or 0 from options.type.
    case bcCodeUPC_E1: return encodeUpcE(text, options);
    case bcCodeUPC_Supp2: return encodeUpcSupp2(text, options);
    case bcCodeUPC_Supp5: return encodeUpcSupp5(text, options);
    }
    // Reached only when options.type matches no case, such as an out-of-range cast; wrongType
    // never returns, so control never falls off the end.
    wrongType();
}
