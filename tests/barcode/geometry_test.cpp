// Placement of the bars and texts, recorded on fake canvases.
#include <gtest/gtest.h>

#include "common/barcode/barcode.h"
#include "common/barcode/barcode_error.h"
#include "tests/barcode/recording_canvas.h"

using enum TBarcodeType;

namespace {

// Shared by setUp and every expected coordinate below.
constexpr int left = 10, top = 20, height = 30;

// Code 128B "AB": start, two characters and the check (11 modules each) and
// the 13-module stop: 57 pixels at Modul 1.
void setUp(TBarcode &barcode, double angle = 0) {
    barcode.SetTyp(bcCode128B);
    barcode.SetText("AB");
    barcode.SetLeft(left);
    barcode.SetTop(top);
    barcode.SetHeight(height);
    barcode.SetAngle(angle);
}

// Must stay equal to the symbol setUp builds. Changing its text, type or Modul breaks every
// expected coordinate.
constexpr int width = 57;

}  // namespace

// Bounds are inclusive pixel corners, and at quarter turns the canvas size swaps. At 45 degrees,
// (57 + 30) × 0.7071 ≈ 61.5 gives the 62 × 62 box.
TEST(BarcodeGeometry, RotatedSymbolFillsItsBoundingBox) {
    const struct {
        double angle;
        std::array<int, 4> bounds;  // min x, min y, max x, max y (inclusive corners)
        int canvasWidth, canvasHeight;
    } cases[] = {
        {0, {left, top, left + width - 1, top + height}, width, height},
        {90, {left, top + 1, left + height, top + width}, height, width},
        {180, {left + 1, top, left + width, top + height}, width, height},
        {270, {left, top, left + height, top + width - 1}, height, width},
        {45, {left, top, left + 61, top + 61}, 62, 62},
    };
    // Each angle gets a fresh barcode and canvas.
    for (const auto &c : cases) {
        TBarcode barcode;
        setUp(barcode, c.angle);
        RecordingScreenCanvas canvas;
        barcode.DrawBarcode(canvas);
        EXPECT_EQ(canvas.bounds(), c.bounds) << c.angle;
        EXPECT_EQ(barcode.GetCanvasWidth(), c.canvasWidth) << c.angle;
        EXPECT_EQ(barcode.GetCanvasHeight(), c.canvasHeight) << c.angle;
    }
}

// At 90 degrees the start symbol's 2-module first bar lies across the bottom. It covers y top+56
// to top+57 and spans x from left to left+30.
TEST(BarcodeGeometry, QuarterTurnPutsTheFirstBarAtTheBottom) {
    TBarcode barcode;
    setUp(barcode, 90);
    RecordingScreenCanvas canvas;
    barcode.DrawBarcode(canvas);
    const RecordedShape &first = canvas.shapes.front();  // the start symbol's first bar (2 wide)
    EXPECT_EQ(first.color, barcodeBlack);
    for (const BarcodePoint &p : first.corners) {
        EXPECT_TRUE(p.y == top + width || p.y == top + width - 1);
        EXPECT_TRUE(p.x == left || p.x == left + height);
    }
}

// The first shape is a bar and takes ColorBar; the second is a space and takes Color. The canvas
// state is saved once and restored once around the drawing.
TEST(BarcodeGeometry, SpacesAndBarsTakeTheirColours) {
    TBarcode barcode;
    setUp(barcode);
    barcode.SetColor(0xFFFF00);
    barcode.SetColorBar(0x000080);
    RecordingScreenCanvas canvas;
    barcode.DrawBarcode(canvas);
    ASSERT_GE(canvas.shapes.size(), 2u);
    EXPECT_EQ(canvas.shapes[0].color, 0x000080u);
    EXPECT_EQ(canvas.shapes[1].color, 0xFFFF00u);
    EXPECT_EQ(canvas.saves, 1);
    EXPECT_EQ(canvas.restores, 1);
}

// Right: 57 − 40 = 17. Centre: 17 / 2 = 8.5, cut to 8. The print canvas's 40.4 gives 16.6 and 8.3,
// which land on the same 17 and 8. Bottom texts start one pixel below the bars.
TEST(BarcodeGeometry, TextPositions) {
    using enum TShowTextPosition;
    // Symbol 57 wide, text 40 wide; the print canvas measures 40.4.
    const struct {
        TShowTextPosition position;
        BarcodePoint at;
    } cases[] = {
        {stpTopLeft, {left, top}},
        {stpTopRight, {left + 17, top}},
        {stpTopCenter, {left + 8, top}},
        {stpBottomLeft, {left, top + height + 1}},
        {stpBottomRight, {left + 17, top + height + 1}},
        {stpBottomCenter, {left + 8, top + height + 1}},
    };
    for (const auto &c : cases) {
        TBarcode barcode;
        setUp(barcode);
        barcode.SetShowText(TBarcodeOption::bcoCode);
        barcode.SetShowTextPosition(c.position);
        RecordingScreenCanvas screen;
        barcode.DrawBarcode(screen);
        RecordingPrintCanvas print;
        barcode.DrawBarcode(print);
        // Both canvases must place the single text identically.
        for (const auto *texts : {&screen.texts, &print.texts}) {
            ASSERT_EQ(texts->size(), 1u);
            EXPECT_EQ(texts->front().text, "AB");
            EXPECT_EQ((BarcodePoint{texts->front().x, texts->front().y}), c.at)
                << static_cast<int>(c.position);
        }
    }
}

// Turned, the symbol is 30 wide; with the reported text width of 20, centring gives (30 − 20) / 2
// = 5. The text starts one pixel below the symbol's 57-pixel height.
TEST(BarcodeGeometry, TextFollowsTheTurnedSymbol) {
    // At 90 degrees the symbol is 30 wide and 57 high; the text goes under it.
    TBarcode barcode;
    setUp(barcode, 90);
    barcode.SetShowText(TBarcodeOption::bcoCode);
    barcode.SetShowTextPosition(TShowTextPosition::stpBottomCenter);
    RecordingScreenCanvas canvas;
    // Overrides the recording canvas's measured width of 40.
    canvas.textWidthToReport = 20;
    barcode.DrawBarcode(canvas);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].x, left + 5);
    EXPECT_EQ(canvas.texts[0].y, top + width + 1);
}

// bcoBoth gives two texts; the second is the type name, placed above the symbol at the left edge.
TEST(BarcodeGeometry, TypeNameAboveTheSymbol) {
    TBarcode barcode;
    setUp(barcode);
    barcode.SetShowText(TBarcodeOption::bcoBoth);
    RecordingScreenCanvas canvas;
    barcode.DrawBarcode(canvas);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[1].text, "Code128B");
    EXPECT_EQ(canvas.texts[1].x, left);
    EXPECT_EQ(canvas.texts[1].y, top - 28);  // 2.5 x -11 = -27.5, halves to even
}

// On the print canvas, rectangles abut: each starts where the last ended, all span top to
// top+height, and together they reach left+57.
TEST(BarcodeGeometry, PrintCanvasDrawsUprightRectangles) {
    TBarcode barcode;
    setUp(barcode);
    RecordingPrintCanvas canvas;
    barcode.DrawBarcode(canvas);
    int x = left;
    for (const RecordedShape &rect : canvas.shapes) {
        EXPECT_EQ(rect.corners[0], (BarcodePoint{x, top}));
        EXPECT_EQ(rect.corners[1].y, top + height);
        x = rect.corners[1].x;
    }
    EXPECT_EQ(x, left + width);

    // A turned symbol is moved, not turned, on the print canvas.
    setUp(barcode, 90);
    RecordingPrintCanvas turned;
    barcode.DrawBarcode(turned);
    // The turned symbol keeps its upright size of 57 × 30 but starts 57 lower, at top+57.
    EXPECT_EQ(turned.bounds(), (std::array<int, 4>{left, top + width, left + width, top + width + height}));
}

// PostNet: shape 0 is the full frame bar and shape 1 a space. Shape 2 is a short bar 2/5 of 25 =
// 10 high, standing on the bottom edge at top+25.
TEST(BarcodeGeometry, PostNetShortBarsStandOnTheBaseline) {
    TBarcode barcode;
    barcode.SetTyp(bcCodePostNet);
    barcode.SetText("1");  // frame bar, then the short bars of digit 1
    barcode.SetTop(top);
    barcode.SetHeight(25);
    RecordingPrintCanvas canvas;
    barcode.DrawBarcode(canvas);
    ASSERT_GE(canvas.shapes.size(), 3u);
    EXPECT_EQ(canvas.shapes[0].corners[0].y, top);            // full bar
    EXPECT_EQ(canvas.shapes[2].corners[0].y, top + 25 - 10);  // short: 2/5 of 25
    EXPECT_EQ(canvas.shapes[2].corners[1].y, top + 25);

    RecordingScreenCanvas screen;
    barcode.DrawBarcode(screen);
    EXPECT_EQ(screen.shapes[2].corners[0].y, top + 15);
    EXPECT_EQ(screen.shapes[2].corners[1].y, top + 25);
}

// The encoding error is raised before anything is drawn, so neither canvas records a shape, text
// or state change.
TEST(BarcodeGeometry, EncodingErrorDrawsNothing) {
    TBarcode barcode;
    barcode.SetTyp(bcCodeEAN13);
    barcode.SetText("12a");
    barcode.SetShowText(TBarcodeOption::bcoBoth);
    RecordingScreenCanvas screen;
    RecordingPrintCanvas print;
    EXPECT_THROW(barcode.DrawBarcode(screen), BarcodeError);
    EXPECT_THROW(barcode.DrawBarcode(print), BarcodeError);
    EXPECT_TRUE(screen.untouched());
    EXPECT_TRUE(print.untouched());
}
