#pragma once
// The symbology table: display names, the digits-only flag and the encoder of
// every TBarcodeType.
#include <string>

#include "common/barcode/barcode_types.h"
#include "common/barcode/symbology_encoders.h"

struct TBCdata {
    const char *Name;
    bool Num;  // digits only
};

// Raises BarcodeError for a value outside the enumeration.
const TBCdata &symbologyData(TBarcodeType type);

// The module string of `text`; rewrites `text` where the encoder does.
std::string encodeSymbol(std::string &text, const EncodeOptions &options);
