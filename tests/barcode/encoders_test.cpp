// Encoder behaviour that the reference encoder cannot show: text rewriting,
// refusals and the error messages.
#include <gtest/gtest.h>

#include "common/barcode/barcode.h"
#include "common/barcode/barcode_error.h"
#include "common/barcode/width_text.h"

using enum TBarcodeType;

namespace {

std::string modulesOf(TBarcodeType type, const std::string &text, bool checksum = false) {
    TBarcode barcode;
    barcode.SetTyp(type);
    barcode.SetText(text);
    barcode.SetChecksum(checksum);
    return barcode.MakeData();
}

// The text after encoding, as it is drawn under the bars.
std::string textAfter(TBarcodeType type, const std::string &text, bool checksum = false) {
    TBarcode barcode;
    barcode.SetTyp(type);
    barcode.SetText(text);
    barcode.SetChecksum(checksum);
    int changes = 0;
    barcode.OnChange = [&](TBarcode &) { ++changes; };
    barcode.MakeData();
    EXPECT_EQ(changes, 0) << "encoders rewrite the text silently";
    return barcode.Text();
}

}  // namespace

TEST(Encoders, InterleavedTwoOfFivePairsDigits) {
    EXPECT_EQ(modulesOf(bcCode_2_5_interleaved, "1234"),
              "5050"
              "6051505061"  // 1 in the bars, 2 in the spaces
              "6060515051"  // 3 and 4
              "605");
    // An odd count gets a leading zero instead of losing its last digit.
    EXPECT_EQ(textAfter(bcCode_2_5_interleaved, "12345"), "012345");
    EXPECT_EQ(modulesOf(bcCode_2_5_interleaved, "12345"), modulesOf(bcCode_2_5_interleaved, "012345"));
}

TEST(Encoders, TextRewrittenToWhatTheSymbolHolds) {
    const struct {
        TBarcodeType type;
        const char *text;
        bool checksum;
        const char *after;
    } cases[] = {
        {bcCode128C, "123", false, "0123"},
        {bcCodeEAN128C, "12", true, "0123"},  // check digit, then the pad
        {bcCodeEAN128B, "123", true, "1236"},
        {bcCodeUPC_A, "12345", false, "000000012345"},
        {bcCodeUPC_A, "12345", true, "000000123457"},
        {bcCodeUPC_A, "036000291450", true, "036000291452"},  // check worked out again
        {bcCodeUPC_E0, "123456", true, "1234565"},
        {bcCodeUPC_Supp2, "5", false, "05"},
        {bcCodeUPC_Supp5, "12345", true, "123451"},
        {bcCodeEAN13, " 5901234123457 ", false, "5901234123457"},  // digits-only types trim
        {bcCodeEAN13, "123", true, "123"},                         // EAN keeps the text
        {bcCode39Extended, "a", false, "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textAfter(c.type, c.text, c.checksum), c.after) << c.text;
}

TEST(Encoders, EanPadsAndAddsTheCheckDigit) {
    EXPECT_EQ(modulesOf(bcCodeEAN13, "123", true), modulesOf(bcCodeEAN13, "0000000001236"));
    EXPECT_EQ(modulesOf(bcCodeEAN13, "123456789012", false), modulesOf(bcCodeEAN13, "0123456789012"));
    EXPECT_EQ(modulesOf(bcCodeEAN8, "1234567", true), modulesOf(bcCodeEAN8, "12345670"));
    EXPECT_EQ(modulesOf(bcCodeEAN8, "5", false), modulesOf(bcCodeEAN8, "00000005"));
}

TEST(Encoders, FullAsciiUsesShiftSequences) {
    // "a" is the shift (+) and "A"; the same symbol as the plain "+A"
    // except for the shift character and the check characters.
    const std::string shifted = modulesOf(bcCode93Extended, "a");
    const std::string plain = modulesOf(bcCode93, "+A");
    ASSERT_EQ(shifted.size(), plain.size());
    EXPECT_EQ(shifted.substr(0, 6), plain.substr(0, 6));                 // start
    EXPECT_EQ(shifted.substr(6, 6), widthTextToModules("122211"));       // (+)
    EXPECT_EQ(shifted.substr(12, 6), plain.substr(12, 6));               // A
    EXPECT_EQ(modulesOf(bcCode39Extended, "a-"), modulesOf(bcCode39, "+A/M"));
}

TEST(Encoders, Ean128StartsWithFnc1) {
    const std::string modules = modulesOf(bcCodeEAN128B, "AB");
    EXPECT_EQ(modules.substr(0, 12), widthTextToModules("211214411131"));
    // FNC1 counts at position 1 of the check: 104 + 102 + 33*2 + 34*3 = 374.
    EXPECT_EQ(modules.substr(modules.size() - 13, 6), widthTextToModules("121124"))
        << "check symbol 374 mod 103 = 65";
}

TEST(Encoders, Code39CheckCharacter) {
    // "abc" had no table entries; an empty text checks to "0".
    EXPECT_EQ(modulesOf(bcCode39, "", true), modulesOf(bcCode39, "0", false));
    // 1 + 2 + 3 = 6 -> "6"
    EXPECT_EQ(modulesOf(bcCode39, "123", true), modulesOf(bcCode39, "1236", false));
}

TEST(Encoders, ErrorMessages) {
    const struct {
        TBarcodeType type;
        const char *text;
        bool checksum;
        const char *message;
    } cases[] = {
        {bcCodeEAN13, "12a", false, "Barcode must be numeric"},
        {bcCode_2_5_interleaved, "12 34", false, "Barcode must be numeric"},
        {bcCodePostNet, "-1", false, "Barcode must be numeric"},
        {static_cast<TBarcodeType>(23), "1", false, "TBarcode: wrong BarcodeType"},
        {bcCode93, "abc", false, "TBarcode:Code93 bad Data <abc>"},
        {bcCode93, "A[B", false, "TBarcode:Code93 bad Data <A[B>"},  // shifts only from full ASCII
        {bcCode93Extended, "\xC3\xA9", false, "TBarcode:Code93 bad Data <\xC3\xA9>"},
        {bcCodeEAN8, "123456789", false, "Invalid Text len (EAN8)"},
        {bcCodeEAN8, "123456789", true, "Invalid Text len (EAN8)"},  // never cut to the last 7
        {bcCodeEAN13, "12345678901234", false, "Invalid Text len (EAN13)"},
        {bcCodeEAN13, "1234567890123", true, "Invalid Text len (EAN13)"},
        {bcCodeUPC_A, "1234567890123", false, "Invalid Text len (UPC_A)"},
        {bcCodeUPC_E0, "12345678", false, "Invalid Text len (UPC_E)"},
        {bcCodeUPC_Supp2, "1234", false, "Invalid Text len (UPC Supp2)"},
        {bcCodeUPC_Supp5, "1234567", false, "Invalid Text len (UPC Supp5)"},
        // Characters a symbology has no symbol for are refused, not dropped
        // or replaced.
        {bcCode39, "abc", false, "TBarcode:Code39 bad Data <abc>"},
        {bcCode39Extended, "\xC3\xA9", false, "TBarcode:Code39 bad Data <\xC3\xA9>"},
        {bcCode128B, "caf\xC3\xA9", false, "TBarcode:Code128 bad Data <caf\xC3\xA9>"},
        {bcCode128A, "abc", false, "TBarcode:Code128 bad Data <abc>"},
        {bcCodeEAN128A, "abc", false, "TBarcode:Code128 bad Data <abc>"},  // set A, as its start says
        {bcCodeEAN128B, "12a", true, "'a' is not a valid integer value"},
        {bcCodeCodabar, "12x", false, "TBarcode:Codabar bad Data <12x>"},
        {bcCodeCodabar, "1A2", false, "TBarcode:Codabar bad Data <1A2>"},  // A-D only start and stop
    };
    for (const auto &c : cases) {
        try {
            modulesOf(c.type, c.text, c.checksum);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const BarcodeError &error) {
            EXPECT_STREQ(error.what(), c.message) << c.text;
        }
    }
}

TEST(Encoders, InternalErrorForUnknownModuleCharacter) {
    TBarcode barcode;
    try {
        barcode.OneBarProps('4');
        ADD_FAILURE() << "no error";
    } catch (const BarcodeError &error) {
        EXPECT_STREQ(error.what(), "TBarcode: internal Error");
    }
}
