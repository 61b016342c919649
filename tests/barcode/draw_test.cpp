// The QPainter drawing layer: pixel runs on images, and decoding the label
// designer's symbologies back with zbarimg.
#include <algorithm>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "client/documents/barcode/barcode_painter.h"
#include "tests/barcode/module_runs.h"
#include "tests/tools/tool_runner.h"

using enum TBarcodeType;

namespace {

// Painting text on a QImage needs a QGuiApplication. The static locals create one on the first
// call and keep it, with argc and argv alive, for the rest of the process.
void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "test_barcode";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QImage whiteImage(int width, int height) {
    // A white RGB32 background means only drawn pixels fall under the darkness threshold.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

enum class Variant { screen, print };

// Both variants draw the same barcode through the same painter. printScale matters only to the
// print canvas, as device pixels per ninety-sixth of an inch.
QImage render(TBarcode &barcode, Variant variant, int width, int height, double printScale = 1.0) {
    ensureGuiApplication();
    QImage image = whiteImage(width, height);
    QPainter painter(&image);
    if (variant == Variant::screen) {
        QtBarcodeScreenCanvas canvas(painter);
        barcode.DrawBarcode(canvas);
    } else {
        QtBarcodePrintCanvas canvas(painter, printScale);
        barcode.DrawBarcode(canvas);
    }
    return image;
}

// A pixel counts as a bar when its grey level is below the midpoint 128.
bool dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// One '0' or '1' per column, the form runsOfBits reads.
std::string rowBits(const QImage &image, int y) {
    std::string bits;
    for (int x = 0; x < image.width(); ++x)
        bits += dark(image, x, y) ? '1' : '0';
    return bits;
}

// Reads bottom to top. A symbol turned 90 degrees, whose first bar is at the bottom, therefore
// comes out in encoding order.
std::string columnBitsUpwards(const QImage &image, int x) {
    std::string bits;
    for (int y = image.height() - 1; y >= 0; --y)
        bits += dark(image, x, y) ? '1' : '0';
    return bits;
}

// Code 128B at left 10, top 5, 20 high. Rows 5 to 25 cross the bars, so row 15 is inside and row 3
// above.
void setUp(TBarcode &barcode) {
    barcode.SetTyp(bcCode128B);
    barcode.SetText("Quillo-42");
    barcode.SetLeft(10);
    barcode.SetTop(5);
    barcode.SetHeight(20);
}

}  // namespace

TEST(BarcodeDrawing, ScreenCanvasPaintsEveryModuleExactly) {
    TBarcode barcode;
    setUp(barcode);
    // Expected runs come from the module string at the barcode's own widths. They are compared
    // through describe so that a failure prints readable run lists.
    const std::vector<SymbolRun> expected = runsOfModules(barcode, barcode.MakeData());
    const int width = barcode.Width();

    // Twenty extra columns cover the left offset of 10 plus a margin on the right.
    const QImage flat = render(barcode, Variant::screen, width + 20, 40);
    EXPECT_EQ(describe(runsOfBits(rowBits(flat, 15))), describe(expected));
    EXPECT_EQ(rowBits(flat, 3).find('1'), std::string::npos) << "nothing above the symbol";

    barcode.SetAngle(90);  // bars run across, the first one at the bottom
    // The turned symbol spans x 10 to 30, so column 20 crosses every bar.
    const QImage turned = render(barcode, Variant::screen, 60, width + 20);
    EXPECT_EQ(describe(runsOfBits(columnBitsUpwards(turned, 20))), describe(expected));
}

TEST(BarcodeDrawing, PrintCanvasWorksInNinetySixthsOfAnInch) {
    TBarcode barcode;
    setUp(barcode);
    std::vector<SymbolRun> expected = runsOfModules(barcode, barcode.MakeData());
    const int width = barcode.Width();

    // At scale 1, one print unit is one image pixel, so the runs equal the screen ones.
    const QImage actualSize = render(barcode, Variant::print, width + 20, 40);
    EXPECT_EQ(describe(runsOfBits(rowBits(actualSize, 15))), describe(expected));

    // A 192-dpi device: every unit is two device pixels.
    const QImage doubled = render(barcode, Variant::print, 2 * width + 40, 80, 2.0);
    for (SymbolRun &run : expected)
        run.width *= 2;
    EXPECT_EQ(describe(runsOfBits(rowBits(doubled, 30))), describe(expected));
}

TEST(BarcodeDrawing, TextGoesUnderTheBars) {
    // For both canvases, every dark pixel from y 27 down (top 5 + height 20 + 2) is counted. More
    // than 20 counts as text drawn under the bars.
    for (Variant variant : {Variant::screen, Variant::print}) {
        TBarcode barcode;
        setUp(barcode);
        barcode.SetShowText(TBarcodeOption::bcoCode);
        barcode.SetShowTextPosition(TShowTextPosition::stpBottomCenter);
        barcode.SetShowTextFont({"Noto Sans", -14});
        const QImage image = render(barcode, variant, barcode.Width() + 20, 60);
        int textPixels = 0;
        for (int y = 5 + 20 + 2; y < image.height(); ++y) {
            const std::string bits = rowBits(image, y);
            textPixels += static_cast<int>(std::count(bits.begin(), bits.end(), '1'));
        }
        EXPECT_GT(textPixels, 20) << "no text drawn below the symbol";
    }
}

// Each symbology is drawn at Modul 2 and 80 high on both canvases, saved as PNG and read by
// zbarimg. The test is skipped when the tool is absent.
TEST(BarcodeDrawing, LabelSymbologiesDecodeBack) {
    if (!toolAvailable("zbarimg"))
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // decoded is what the reader reports. The odd interleaved count gains a leading zero, and the
    // checksum cases gain their check digit.
    const struct {
        TBarcodeType type;
        const char *text;
        bool checksum;
        const char *decoded;
    } cases[] = {
        {bcCode128B, "ZELBO-2024, a~z", false, "ZELBO-2024, a~z"},
        {bcCodeEAN128B, "0112345678901231", false, "0112345678901231"},
        {bcCode39, "QUILLO-39 $/+%.", false, "QUILLO-39 $/+%."},
        {bcCode93, "QUILLO 93", false, "QUILLO 93"},
        {bcCode_2_5_interleaved, "1234567", false, "01234567"},
        {bcCodeEAN13, "590123412345", true, "5901234123457"},
        {bcCodeEAN8, "9638507", true, "96385074"},
        {bcCodeUPC_A, "03600029145", true, "036000291452"},
    };
    // One temporary folder, with the same file overwritten for every case.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto &c : cases) {
        for (Variant variant : {Variant::screen, Variant::print}) {
            SCOPED_TRACE(std::string(c.text) + (variant == Variant::screen ? " screen" : " print"));
            TBarcode barcode;
            barcode.SetTyp(c.type);
            barcode.SetText(c.text);
            barcode.SetChecksum(c.checksum);
            barcode.SetModul(2);
            barcode.SetLeft(30);
            barcode.SetTop(20);
            barcode.SetHeight(80);
            const QImage image = render(barcode, variant, barcode.Width() + 60, 120);
            const QString file = folder.filePath("symbol.png");
            ASSERT_TRUE(image.save(file));
            // --raw prints only the data and a newline. -Supca.enable makes zbar report UPC-A as
            // 12 digits instead of as EAN-13 with a leading zero.
            const ToolResult result = runTool({"zbarimg", "--quiet", "--raw", "--nodbus",
                                               "-Supca.enable", file.toStdString()});
            EXPECT_EQ(result.output, std::string(c.decoded) + "\n");
        }
    }
}
