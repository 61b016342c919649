/*
 * Builds the settings a barcode label sheet starts with. The barcode and its three text lines are
 * black, each has its own encoded font and offsets, and the page is an A4 sheet of 3 columns by 10
 * rows of cells.
 */
#include "common/records/label_font.h"
#include "common/records/settings_records.h"

namespace {
// Black: the usual window-text colour, as an RGB value the clients draw with.
constexpr std::int32_t windowTextColor = 0x000000;
constexpr std::int32_t boldWeight = 700;
}  // namespace

BarcodeSetup defaultBarcodeSetup() {
    BarcodeSetup setup;
    setup.barcode = "ZELBO-";
    setup.barcodeColor = setup.string1Color = setup.string2Color = setup.string3Color = windowTextColor;
    setup.barcodeFont = encodeLabelFont({.faceName = "Arial", .height = -11});
    setup.string1Font =
        encodeLabelFont({.faceName = "細明體", .height = -11, .weight = boldWeight, .charSet = big5CharSet});
    setup.string2Font = encodeLabelFont({.faceName = "細明體", .height = -11, .charSet = big5CharSet});
    // Unlike the two text fonts above, this one keeps LabelFont's default charSet.
    setup.string3Font = encodeLabelFont({.faceName = "細明體", .height = -11});
    setup.height = 10;
    setup.code = 0;  // Code 128B
    setup.display = true;
    setup.horizontal = 5;
    setup.vertical = 12;
    setup.string1H = 5;
    setup.string1V = 0;
    setup.string2H = 5;
    setup.string2V = 4;
    setup.string3H = 5;
    setup.string3V = 8;
    setup.pageSize = 1;  // A4
    setup.pageHeight = 297;
    setup.pageWidth = 210;
    setup.pageNo = 1;
    setup.top = 15.15;
    setup.bottom = 15.15;
    setup.left = 10;
    setup.right = 10;
    setup.cellHeight = 26.70;
    setup.cellWidth = 63.33;
    setup.col = 3;
    // Ten rows of 26.70 plus the two 15.15 margins come to 297.3, close to the 297 of pageHeight.
    // Three columns of 63.33 plus the 10 side margins come to 209.99, against the 210 of
    // pageWidth.
    setup.row = 10;
    setup.printBarcode = true;
    setup.printString = true;
    setup.version = 0;
    return setup;
}
