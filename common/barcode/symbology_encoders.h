#pragma once
// One encoder per symbology: data text -> module string (one character per
// bar or space, see TBarcode::OneBarProps). Encoders that take the text by
// non-const reference rewrite it to what the symbol really holds (padding,
// check digits), so the human-readable line matches the bars.
#include <string>

#include "common/barcode/barcode_types.h"

struct EncodeOptions {
    TBarcodeType type = TBarcodeType::bcCodeEAN13;
    bool checksum = false;
    TCheckSumMethod method = TCheckSumMethod::csmModulo10;
};

std::string encode2of5Interleaved(std::string &text);
std::string encode2of5Industrial(const std::string &text);
std::string encode2of5Matrix(const std::string &text);

std::string encodeCode39(const std::string &text, bool checksum);
std::string encodeCode39Extended(const std::string &text, bool checksum);

std::string encodeCode93(const std::string &text);
std::string encodeCode93Extended(const std::string &text);

// All six Code 128 and EAN 128 types.
std::string encodeCode128(std::string &text, const EncodeOptions &options);

std::string encodeMsi(const std::string &text);
std::string encodePostNet(const std::string &text);
std::string encodeCodabar(const std::string &text);

std::string encodeEan8(const std::string &text, const EncodeOptions &options);
std::string encodeEan13(const std::string &text, const EncodeOptions &options);
std::string encodeUpcA(std::string &text, const EncodeOptions &options);
// bcCodeUPC_E0 and bcCodeUPC_E1.
std::string encodeUpcE(std::string &text, const EncodeOptions &options);
std::string encodeUpcSupp2(std::string &text, const EncodeOptions &options);
std::string encodeUpcSupp5(std::string &text, const EncodeOptions &options);
