/*
 * Feeds barcode setup bodies with chosen font bytes, or with a forged font count, to
 * unpackBarcodeSetup over a stored record whose font is 60 bytes of 1. Only a 60-byte font with a
 * NUL-terminated name is taken as sent. An empty font leaves the stored one in place. Any other
 * size, a name without its NUL, a negative count, or a count larger than the body must throw
 * MalformedMessage.
 */
#include "form_cases.h"

#include "common/protocol/protocol_error.h"
#include "common/wire/barcode_setup_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// The barcode font's count follows the barcode text "ZELBO-" and the colour.
constexpr std::size_t barcodeFontCountOffset = 7 + 4;

Bytes setupWithBarcodeFont(const std::vector<std::int8_t> &font) {
    BarcodeSetup setup;
    setup.barcode = "ZELBO-";
    setup.barcodeFont = font;
    WWWconnection c;
    packBarcodeSetup(setup, c);
    return packedBytes(c);
}

// Writes the little-endian count over bytes 11 to 14 of a copy of the body, leaving the bytes
// after it untouched.
Bytes withCount(Bytes body, std::int32_t count) {
    Bytes countBytes;
    appendInt32(countBytes, count);
    std::memcpy(body.data() + barcodeFontCountOffset, countBytes.data(), countBytes.size());
    return body;
}

// Overwrites bytes 28 through 59 of the sample font with 'A'; the test expects this to remove the
// face name's terminating NUL.
std::vector<std::int8_t> unterminatedFont() {
    std::vector<std::int8_t> font = sampleFont();
    std::fill(font.begin() + 28, font.end(), 'A');
    return font;
}

struct FontCase {
    const char *what;
    Bytes body;
    std::optional<std::vector<std::int8_t>> result;  // nullopt: refused
};

}  // namespace

TEST(BarcodeSetupFonts, OnlyTheStoredSizeOrNothingIsAccepted) {
    // The stored font differs from sampleFont, so the empty case shows whether the stored value
    // was kept.
    const std::vector<std::int8_t> storedFont(60, 1);
    const std::vector<FontCase> cases = {
        {"60 bytes, terminated name", setupWithBarcodeFont(sampleFont()), sampleFont()},
        {"empty keeps the stored font", setupWithBarcodeFont({}), storedFont},
        {"59 bytes", setupWithBarcodeFont(std::vector<std::int8_t>(59)), std::nullopt},
        {"61 bytes", setupWithBarcodeFont(std::vector<std::int8_t>(61)), std::nullopt},
        {"name without NUL", setupWithBarcodeFont(unterminatedFont()), std::nullopt},
        {"negative count", withCount(setupWithBarcodeFont({}), -1), std::nullopt},
        {"count beyond the body", withCount(setupWithBarcodeFont({}), 0x7FFFFFFF), std::nullopt},
    };
    for (const FontCase &font : cases) {
        SCOPED_TRACE(font.what);
        // Each case gets a fresh connection and a fresh stored record, so no case sees input left
        // over from another.
        WWWconnection c;
        receiveBody(c, font.body);
        BarcodeSetup stored;
        stored.barcodeFont = storedFont;
        if (font.result) {
            unpackBarcodeSetup(stored, c);
            EXPECT_EQ(stored.barcodeFont, *font.result);
            // An accepted font must also leave the read position at the end of the body, proving
            // that the fields after the font were read.
            EXPECT_EQ(c.inputPosition, font.body.size());
        } else {
            EXPECT_THROW(unpackBarcodeSetup(stored, c), MalformedMessage);
        }
    }
}
