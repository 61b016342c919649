#pragma once
// Check digits of the numeric symbologies. Every function takes a text of
// digits and raises BarcodeError for any other character.
#include <string>
#include <string_view>

#include "common/barcode/barcode_types.h"

// The text followed by its EAN/UPC modulo-10 digit: weights 3, 1, 3, ...
// from the right ("12345" -> "123457").
std::string CheckSumModulo10(std::string_view digits);

// The text with the check digit of `method` appended (csmNone: unchanged).
std::string checkSumWith(TCheckSumMethod method, std::string_view digits);

// The MSI (Luhn style) modulo-10 check digit.
char msiCheckDigit(std::string_view digits);

// The EAN/UPC add-on check digit: weights 3, 9, 3, ... from the right.
char addOnCheckDigit(std::string_view digits);

// The 11-digit UPC-A number a 6-digit UPC-E body stands for.
std::string expandUpcE(char numberSystem, std::string_view sixDigits);
