#pragma once
// The symbologies a label sheet offers, in the order of the designer's list
// (the index is what BarcodeSetup::code stores), and the preparation of a
// label's text for its symbology: the numeric ones need digits only, and
// EAN13, EAN8 and UPC_A get their length fitted and a check digit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/barcode/barcode_types.h"

inline constexpr int labelSymbologyCount = 8;
// From this index on the list holds the digit-only symbologies.
inline constexpr int firstNumericSymbology = 4;

// "Code 128B", "EAN128B", ... in list order.
const std::vector<std::string> &labelSymbologyNames();
// nullopt for an index outside the list.
std::optional<TBarcodeType> labelSymbologyType(int index);

struct PreparedBarcode {
    bool accepted = true;
    std::string text;     // what the symbol encodes (check digit included)
    std::string message;  // why it was refused
};

// The label text made ready for `type`. Refused: an empty text, or one of
// blanks only ("沒有條碼."), whatever the symbology; with that symbology's
// message, when a digit-only symbology meets any other character, or when an
// EAN or UPC number of the symbol's full length has a wrong check digit.
PreparedBarcode prepareLabelBarcode(TBarcodeType type, std::string_view text);

// True when the text holds only the characters "0" to "9".
bool allDigits(std::string_view text);
