/*
 * Checks the check-digit helpers: the modulo-10 digit appended to a digit string, the BarcodeError
 * raised for non-digits by both helpers, and checkSumWith choosing by method.
 */
#include <gtest/gtest.h>

#include "common/barcode/barcode_error.h"
#include "common/barcode/check_digits.h"

// Worked example from the right with weights 3,1,3,1,3 on "12345": 15+4+9+2+3 = 33, and 10−3 gives
// the digit 7. An empty string gets "0".
TEST(CheckDigits, Modulo10AppendsTheEanDigit) {
    const struct {
        const char *digits;
        const char *expected;
    } cases[] = {
        {"12345", "123457"},
        {"400638133393", "4006381333931"},  // EAN-13
        {"9638507", "96385074"},             // EAN-8
        {"03600029145", "036000291452"},     // UPC-A
        {"", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckSumModulo10(c.digits), c.expected) << c.digits;
}

TEST(CheckDigits, NonDigitIsAConversionError) {
    EXPECT_THROW(CheckSumModulo10("12a45"), BarcodeError);
    EXPECT_THROW(msiCheckDigit("1 2"), BarcodeError);
}

// csmNone returns the text unchanged, while csmModulo10 matches CheckSumModulo10.
TEST(CheckDigits, MethodNoneLeavesTheText) {
    EXPECT_EQ(checkSumWith(TCheckSumMethod::csmNone, "12345"), "12345");
    EXPECT_EQ(checkSumWith(TCheckSumMethod::csmModulo10, "12345"), "123457");
}
