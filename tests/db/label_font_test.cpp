/*
 * Checks that each of the four font descriptions in the default barcode setup decodes to its
 * expected face, height, weight and character set, and that the second face name sits in Big5 at
 * byte 28. It then checks that decoding gives no font for an empty description or a bad Big5 name
 * byte, and that encoding throws TextConversionError for a 32-character name or a name with no
 * Big5 form.
 */
#include "common/core/big5.h"
#include "common/records/label_font.h"
#include "common/records/settings_records.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelFontTest, DefaultLabelSheetFontsDecodeAsGiven) {
    const BarcodeSetup setup = defaultBarcodeSetup();
    // bytes refers into setup, which outlives the loop below.
    struct Expected {
        const std::vector<std::int8_t> &bytes;
        const char *face;
        std::int32_t weight;
        std::uint8_t charSet;
    };
    const Expected cases[] = {
        {setup.barcodeFont, "Arial", 400, 1},
        {setup.string1Font, "細明體", 700, big5CharSet},
        {setup.string2Font, "細明體", 400, big5CharSet},
        {setup.string3Font, "細明體", 400, 1},
    };
    for (const Expected &expected : cases) {
        // Every description must be exactly labelFontSize bytes before it is decoded.
        ASSERT_EQ(expected.bytes.size(), labelFontSize);
        const std::optional<LabelFont> font = decodeLabelFont(expected.bytes);
        ASSERT_TRUE(font.has_value()) << expected.face;
        EXPECT_EQ(font->faceName, expected.face);
        EXPECT_EQ(font->height, -11);
        EXPECT_EQ(font->weight, expected.weight);
        EXPECT_EQ(font->charSet, expected.charSet);
    }
    // The face name is stored in Big5 at byte 28, as the original clients read it.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(setup.string1Font.data()) + 28), utf8ToBig5("細明體"));
    EXPECT_EQ(static_cast<std::uint8_t>(setup.string1Font[0]), 0xF5);  // -11, little-endian
}

TEST(LabelFontTest, RejectsMalformedDescriptions) {
    // An empty description decodes to no font.
    EXPECT_FALSE(decodeLabelFont({}).has_value());
    std::vector<std::int8_t> badName = encodeLabelFont({.faceName = "Arial"});
    badName[28] = static_cast<std::int8_t>(0xFF);  // not a Big5 lead byte
    EXPECT_FALSE(decodeLabelFont(badName).has_value());
    // Encoding reports a name it cannot store by throwing, while decoding reports a bad
    // description by returning no value.
    EXPECT_THROW(encodeLabelFont({.faceName = std::string(32, 'x')}), TextConversionError);
    EXPECT_THROW(encodeLabelFont({.faceName = "😀"}), TextConversionError);
}

}  // namespace
