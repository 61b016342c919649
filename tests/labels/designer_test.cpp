// The label designer offscreen: its initial state, the settings record in
// and out of its controls, the sheet it lays out, the digit test, and what
// it prints, read back from the PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "client/documents/label_sheet/label_grid.h"
#include "client/documents/labels/barcode_net_form.h"
#include "client/documents/labels/barcode_picture.h"
#include "client/shell/print/page_preview.h"
#include "client/documents/labels/label_style.h"
#include "common/barcode/check_digits.h"
#include "common/records/label_font.h"
#include "tests/labels/pdf_symbols.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

namespace {

// Each test gets the shared application and a fresh temporary folder for the files it prints or
// saves.
class LabelDesigner : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(folder.isValid());
    }

    QTemporaryDir folder;
};

// The next message box's text; the box is closed with F4.
struct MessageCatcher {
    QString text;
    // The first step reads the box's label named msg before the key press closes the box, so the
    // text outlives it.
    ModalScript script{{[this](QWidget *box) { text = box->findChild<QLabel *>("msg")->text(); },
                        ModalScript::pressKey(Qt::Key_F4)}};
};

// Sets fields to values away from the default record, among them colours, fonts and page geometry.
// A round trip through the form that dropped or mixed up a field would then show.
BarcodeSetup unusualSetup() {
    BarcodeSetup s = defaultBarcodeSetup();
    s.barcode = "QL-2026";
    s.barcodeColor = 0x0000FF;  // red as a Windows colour value
    s.barcodeFont = encodeLabelFont({.faceName = "Noto Sans", .height = -15, .weight = 700, .italic = true});
    s.height = 14;
    s.code = 3;
    s.display = false;
    s.horizontal = 2.5;
    s.vertical = 13.25;
    s.string1H = 1;
    s.string1V = 0.5;
    s.string1Color = static_cast<std::int32_t>(0x80000008u);  // the system's window-text colour
    s.string1Font = encodeLabelFont({.faceName = "細明體", .height = -13, .underline = true, .charSet = 136});
    // A description as the original client wrote it: width, quality and
    // pitch bytes that the Qt side has no use for.
    s.string1Font[4] = 7;
    s.string1Font[26] = 2;
    s.string1Font[27] = 49;
    s.string2H = 3;
    s.string2V = 4.75;
    s.string2Color = 0x00FF00;
    s.string2Font = encodeLabelFont({.faceName = "AR PL UMing TW", .height = -12, .strikeOut = true});
    s.string3H = 6;
    s.string3V = 9;
    s.string3Color = 0x123456;
    s.string3Font = {};  // a record whose font never travelled
    s.pageSize = 8;
    s.pageHeight = 150.5;
    s.pageWidth = 100;
    s.pageNo = 2;
    s.top = 3.3;
    s.left = 4.4;
    s.right = 5.5;
    s.bottom = 6.6;
    s.cellHeight = 20.25;
    s.cellWidth = 45.5;
    s.col = 2;
    s.row = 7;
    s.printBarcode = false;
    s.printString = true;
    s.version = 5;
    s.oid = 77;
    return s;
}

}  // namespace

TEST_F(LabelDesigner, StartsWithTheDefaultRecord) {
    TBarcodeNetForm form(nullptr);
    BarcodeSetup read;
    // Version and oid are seeded from the default so the comparison turns on the fields the form
    // fills in.
    read.version = defaultBarcodeSetup().version;
    read.oid = defaultBarcodeSetup().oid;
    ASSERT_TRUE(form.getSetup(read));
    EXPECT_EQ(read, defaultBarcodeSetup());
    EXPECT_EQ(form.code->currentText(), "Code 128B");
    EXPECT_EQ(form.pageSize->currentText(), "A4");
    EXPECT_EQ(form.pageHeight->text(), "297");
    EXPECT_TRUE(form.pageHeight->isReadOnly());
    EXPECT_EQ(form.string2->text(), "產品: 條碼");
    EXPECT_EQ(form.Barcode1.ShowText(), TBarcodeOption::bcoCode);
}

TEST_F(LabelDesigner, ShowSetupThenGetSetupGivesTheRecordBack) {
    TBarcodeNetForm form(nullptr);
    const BarcodeSetup original = unusualSetup();
    form.showSetup(original);
    EXPECT_EQ(form.horizontal->text(), "2.5");
    EXPECT_EQ(form.barcode->font().family(), "Noto Sans");
    // 0x0000FF is read as 0x00BBGGRR, so its low byte is red and the box's text becomes
    // QColor(255, 0, 0).
    EXPECT_EQ(form.barcode->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(form.Barcode1.ShowText(), TBarcodeOption::bcoNone);

    BarcodeSetup read = original;
    // Clearing these two before getSetup means equality shows the form wrote them back, including
    // the extra bytes set in string1Font.
    read.barcode.clear();
    read.string1Font.clear();
    ASSERT_TRUE(form.getSetup(read));
    EXPECT_EQ(read, original);
}

TEST_F(LabelDesigner, AChosenFontIsStoredWithTheRecordsCharacterSet) {
    LabelTextStyle style({.faceName = "細明體", .height = -11, .charSet = big5CharSet});
    QFont chosen("Noto Sans");
    chosen.setPointSize(12);
    chosen.setBold(true);
    ASSERT_TRUE(style.setFont(chosen));
    const std::optional<LabelFont> stored = decodeLabelFont(style.fontBytes());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->faceName, "Noto Sans");
    // 12 points bold is stored as height -16 and weight 700, and the Big5 character set given to
    // the style is kept. 16 pixels matches 12 × 96 / 72.
    EXPECT_EQ(stored->height, -16);
    EXPECT_EQ(stored->weight, 700);
    EXPECT_EQ(stored->charSet, big5CharSet);
    EXPECT_EQ(style.font().pixelSize(), 16);

    EXPECT_FALSE(style.setFont(QFont("ฟอนต์ไทย"))) << "a face name with no Big5 form cannot be stored";
    // A refused font leaves the style as it was.
    EXPECT_EQ(style.font().family(), "Noto Sans");
}

TEST_F(LabelDesigner, GetSetupThatFailsLeavesTheRecordAlone) {
    TBarcodeNetForm form(nullptr);
    // 6x cannot be read as a number, so getSetup shows a message, returns false and leaves the
    // record as unusualSetup() built it.
    form.cellWidth->setText("6x");
    BarcodeSetup record = unusualSetup();
    MessageCatcher message;
    EXPECT_FALSE(form.getSetup(record));
    EXPECT_EQ(message.text, "標籤寬度 '6x' 不是數字.");
    EXPECT_EQ(record, unusualSetup());

    form.cellWidth->setText("60");
    form.row->setText("40000");
    MessageCatcher tooMany;
    EXPECT_FALSE(form.getSetup(record)) << "a count beyond the record's field";
    EXPECT_TRUE(tooMany.text.startsWith("行 "));
}

namespace {

// Collects the page's text operations whose text matches exactly, in the order they were drawn.
std::vector<const TextOp *> textsOf(const Page &page, const QString &text) {
    std::vector<const TextOp *> found;
    for (const DrawOp &op : page.ops)
        if (const auto *t = std::get_if<TextOp>(&op); t && t->text == text) found.push_back(t);
    return found;
}

// The black rectangles: the bars of the page's barcodes.
std::vector<QRectF> barsOf(const Page &page) {
    std::vector<QRectF> bars;
    for (const DrawOp &op : page.ops)
        if (const auto *r = std::get_if<RectOp>(&op); r && r->brush.color() == Qt::black) bars.push_back(r->rect);
    return bars;
}

}  // namespace

TEST_F(LabelDesigner, PreviewLaysOutTheSheet) {
    TBarcodeNetForm form(nullptr);
    // refreshClick returns false when the form refuses to lay out the sheet, as the later tests
    // show.
    ASSERT_TRUE(form.refreshClick());
    const PageDocument &sheet = form.GmPreview1->document();
    ASSERT_EQ(sheet.pageCount(), 1);
    EXPECT_DOUBLE_EQ(sheet.paper().portraitMillimetres.width(), 210);
    const Page &page = sheet.page(0);
    const std::vector<const TextOp *> secondLines = textsOf(page, "產品: 條碼");
    // 30 labels make 3 columns by 10 rows, found in row-major order, so label (c, r) is
    // secondLines[r * 3 + c].
    ASSERT_EQ(secondLines.size(), 30u);
    EXPECT_EQ(textsOf(page, "ZELBO-").size(), 30u) << "the code under every symbol";
    const std::vector<QRectF> bars = barsOf(page);
    for (const auto [c, r] : {std::pair{0, 0}, {2, 0}, {1, 4}, {2, 9}}) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        // The text sits 5 mm right of and 4 mm below its cell's corner. For c = 2 and r = 9 that
        // is 10 + 126.66 + 5 = 141.66 mm across and 15.15 + 240.3 + 4 = 259.45 mm down.
        const QPointF text(millimetresToPixels(10 + c * 63.33 + 5), millimetresToPixels(15.15 + r * 26.70 + 4));
        EXPECT_EQ(secondLines[r * 3 + c]->box.topLeft(), text);
        // The bars start 12 mm below the cell corner and are rounded to whole pixels, not
        // converted exactly as the text is.
        const QPointF corner(wholePixels(10 + c * 63.33 + 5), wholePixels(15.15 + r * 26.70 + 12));
        EXPECT_NE(std::find_if(bars.begin(), bars.end(),
                               [&](const QRectF &bar) { return bar.topLeft() == corner && bar.height() == 37; }),
                  bars.end())
            << "the first bar, 37 pixels high, at the barcode's corner";
    }
    EXPECT_TRUE(textsOf(page, "快樂文具有限公司")[0]->font.bold());

    // With printString off no second line is drawn. With printBarcode off no bars are drawn, but
    // all 30 lines remain.
    form.printString->setChecked(false);
    ASSERT_TRUE(form.refreshClick());
    EXPECT_TRUE(textsOf(form.GmPreview1->document().page(0), "產品: 條碼").empty());
    form.printString->setChecked(true);
    form.printBarcode->setChecked(false);
    ASSERT_TRUE(form.refreshClick());
    EXPECT_TRUE(barsOf(form.GmPreview1->document().page(0)).empty());
    EXPECT_EQ(textsOf(form.GmPreview1->document().page(0), "產品: 條碼").size(), 30u);
}

TEST_F(LabelDesigner, AFailedDigitTestStopsThePreviewAtThatLabel) {
    TBarcodeNetForm form(nullptr);
    form.code->setCurrentIndex(5);  // EAN13, "ZELBO-" still in the box
    MessageCatcher message;
    // The digit test rejects the letters, empties the barcode box and leaves no labels behind.
    EXPECT_FALSE(form.refreshClick());
    EXPECT_EQ(message.text, "EAN13 條碼的首字串必須是數字.");
    EXPECT_TRUE(form.barcode->text().isEmpty());
    EXPECT_FALSE(form.hasLabels()) << "no sheet of zeros";
    MessageCatcher empty;
    // The second attempt now meets an empty box, which fails with its own message.
    EXPECT_FALSE(form.refreshClick());
    EXPECT_EQ(empty.text, "沒有條碼.");
    EXPECT_FALSE(form.hasLabels()) << "an empty box is no number either";

    form.barcode->setText("12A");
    form.code->setCurrentIndex(6);
    MessageCatcher change;
    // Changing the code type alone runs a digit test too: 12A is refused with a different message,
    // and the box is emptied.
    form.codeChange();
    EXPECT_EQ(change.text, "條碼的首字串必須是數字.");
    EXPECT_TRUE(form.barcode->text().isEmpty());
}

TEST_F(LabelDesigner, BadBoxesAndRangesStopThePreview) {
    const struct {
        // A pointer to a QLineEdit member, so one loop can fill a different box in each case.
        QLineEdit *TBarcodeNetForm::*box;
        const char *text;
        const char *message;
    } cases[] = {
        {&TBarcodeNetForm::top, "", "上邊界 '' 不是數字."},
        {&TBarcodeNetForm::row, "0", "行列數量錯誤."},
        {&TBarcodeNetForm::col, "101", "行列數量錯誤."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh form for each case keeps an earlier bad value from causing the next failure.
        TBarcodeNetForm form(nullptr);
        (form.*c.box)->setText(c.text);
        MessageCatcher message;
        EXPECT_FALSE(form.refreshClick());
        // 0 rows and 101 columns are both out of range and share one message.
        EXPECT_EQ(message.text, c.message);
    }
}

TEST_F(LabelDesigner, PrintedSheetDecodesToItsBarcodes) {
    // A non-empty string names the PDF tools that are absent, and the test is skipped.
    if (const std::string missing = missingPdfTools(); !missing.empty()) GTEST_SKIP() << missing;
    // The same 10, 15.15, 63.33 and 26.70 mm used for the preview positions above.
    const SheetLayout a4{10, 15.15, 63.33, 26.70};
    TBarcodeNetForm form(nullptr);
    const QString pdf = folder.filePath("sheet.pdf");
    // choosePrinter is the form's hook for setting up the printer; printToPdf points it at a file.
    form.choosePrinter = printToPdf(pdf);
    ASSERT_TRUE(form.refreshClick());
    ASSERT_TRUE(form.printActionExecute());
    ASSERT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(decodeCells(renderPdfPage(pdf, 1), a4, 3, 10), std::vector<std::string>(30, "ZELBO-"));

    // EAN13 of "123": nine zeros in front and the check digit; three copies.
    form.code->setCurrentIndex(5);
    form.barcode->setText("123");
    form.pageNo->setText("3");
    ASSERT_TRUE(form.refreshClick());
    const QString ean = folder.filePath("ean.pdf");
    form.choosePrinter = printToPdf(ean);
    ASSERT_TRUE(form.printActionExecute());
    // pageNo 3 gives three pages, and the last one is decoded.
    ASSERT_EQ(pdfPageCount(ean), 3);
    EXPECT_EQ(decodeCells(renderPdfPage(ean, 3), a4, 3, 10), std::vector<std::string>(30, CheckSumModulo10("000000000123")));
}

TEST_F(LabelDesigner, ManySheetsAskFirst) {
    TBarcodeNetForm form(nullptr);
    bool printerChosen = false;
    // Records whether a printer was ever asked for; returning true would let printing go on.
    form.choosePrinter = [&](QPrinter &) { return printerChosen = true; };
    MessageCatcher nothing;
    EXPECT_FALSE(form.printActionExecute());
    EXPECT_EQ(nothing.text, "沒有可列印的標籤, 請先按[預覽]鈕.");

    ASSERT_TRUE(form.refreshClick());
    // One page over pagesAskedAbout brings up the question. Its text shows 51, so pagesAskedAbout
    // is 50 here.
    form.pageNo->setText(QString::number(TBarcodeNetForm::pagesAskedAbout + 1));
    QString question;
    ModalScript no({[&](QWidget *box) { question = box->findChild<QLabel *>("msg")->text(); },
                    ModalScript::pressKey(Qt::Key_Escape)});
    EXPECT_FALSE(form.printActionExecute());
    EXPECT_EQ(question, "共要列印 51 頁標籤, 是否繼續?");
    // Escape declines and no printer was chosen, so the question comes before the printer is
    // chosen.
    EXPECT_FALSE(printerChosen);
}

TEST_F(LabelDesigner, BarcodePictureReplacesTheFileWhole) {
    TBarcodeNetForm form(nullptr);
    form.Barcode1.SetText("ZELBO-");
    form.Barcode1.SetHeight(37);
    const QString path = folder.filePath("code.bmp");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    // An empty string means success; an error comes back as text.
    EXPECT_EQ(saveBarcodePicture(form.Barcode1, path), QString());
    const QImage picture(path, "BMP");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), form.Barcode1.Width());
    // 37 is the height set on Barcode1, and the picture is 30 pixels taller.
    EXPECT_EQ(picture.height(), 37 + 30);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"code.bmp"}) << "no temporary file left";

    form.Barcode1.SetTyp(TBarcodeType::bcCodeEAN8);
    form.Barcode1.SetText("ABC");
    // EAN8 cannot draw ABC, so the save fails and must leave the earlier file readable.
    EXPECT_TRUE(saveBarcodePicture(form.Barcode1, path).startsWith("條碼不能繪畫"));
    EXPECT_FALSE(QImage(path, "BMP").isNull()) << "the earlier picture stays";
}

TEST_F(LabelDesigner, EnterRefreshesThePreviewAndNeverPrints) {
    TBarcodeNetForm form(nullptr);
    int printed = 0;
    form.choosePrinter = [&](QPrinter &) {
        ++printed;
        return false;
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // No button is default or autoDefault, so Return in a line edit cannot reach the print button.
    for (QPushButton *button : form.findChildren<QPushButton *>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    form.row->setText("2");
    form.row->setFocus();
    QTest::keyClick(form.row, Qt::Key_Return);
    // Two rows of three columns give 6 labels.
    EXPECT_EQ(textsOf(form.GmPreview1->document().page(0), "產品: 條碼").size(), 6u) << "the preview follows the box";
    EXPECT_NE(QApplication::focusWidget(), form.row) << "Enter moves on";
    form.printButton->setFocus();
    // Enter on the focused print button must not print either.
    QTest::keyClick(form.printButton, Qt::Key_Enter);
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(LabelDesigner, TextColoursAreChosenAndStored) {
    TBarcodeNetForm form(nullptr);
    QColor offered;
    // The hook receives the current colour and returns the choice; an invalid QColor means the
    // choice was cancelled.
    form.chooseColor = [&](const QColor &current) {
        offered = current;
        return QColor(0x12, 0x34, 0x56);
    };
    form.string2ColorButton->click();
    form.barcodeColorButton->click();
    // offered holds the last call's argument, which is the barcode colour before it changed.
    EXPECT_EQ(offered, labelColorToQColor(defaultBarcodeSetup().barcodeColor));
    form.chooseColor = [](const QColor &) { return QColor(); };  // cancelled
    form.string3ColorButton->click();

    BarcodeSetup read = defaultBarcodeSetup();
    ASSERT_TRUE(form.getSetup(read));
    // Red 0x12, green 0x34 and blue 0x56 are stored as 0x563412.
    EXPECT_EQ(read.string2Color, 0x563412) << "a Windows colour value, 0x00BBGGRR";
    EXPECT_EQ(read.barcodeColor, 0x563412);
    // The cancelled choice left string3's colour as it was.
    EXPECT_EQ(read.string3Color, defaultBarcodeSetup().string3Color);
    EXPECT_EQ(form.string2->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(form.refreshClick());
    const std::vector<const TextOp *> lines = textsOf(form.GmPreview1->document().page(0), "產品: 條碼");
    ASSERT_FALSE(lines.empty());
    // The preview draws the second line in the chosen colour.
    EXPECT_EQ(lines[0]->color, QColor(0x12, 0x34, 0x56));
}

// A real printer cannot print at the paper's very edge; the labels must still
// be laid out from its corner, as in the preview.
TEST_F(LabelDesigner, PrinterPutsTheFirstBarcodeAtTheMargins) {
    if (const std::string missing = missingPdfTools(); !missing.empty()) GTEST_SKIP() << missing;
    TBarcodeNetForm form(nullptr);
    // Without text, the first dark pixel on the page has to be a barcode bar.
    form.printString->setChecked(false);
    form.left->setText("12.5");
    form.top->setText("20");
    ASSERT_TRUE(form.refreshClick());
    const QString pdf = folder.filePath("margins.pdf");
    form.choosePrinter = [pdf](QPrinter &printer) {
        printToPdf(pdf)(printer);
        // With fullPage off and 6.35 mm margins, the expected positions below are still measured
        // from the paper's edge, not from the margins.
        printer.setFullPage(false);
        printer.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        return true;
    };
    ASSERT_TRUE(form.printActionExecute());
    const QImage page = renderPdfPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    int leftDot = page.width();
    int topDot = page.height();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < std::min(leftDot, page.width()); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                leftDot = std::min(leftDot, x);
                topDot = std::min(topDot, y);
            }
    // Converts rendered dots back to millimetres: dots × 25.4 / pdfDotsPerInch.
    const auto millimetres = [](int dots) { return dots * 25.4 / pdfDotsPerInch; };
    // The barcode sits 5 mm right of and 12 mm below its cell's corner.
    EXPECT_NEAR(millimetres(leftDot), 12.5 + 5, 0.5);
    // The 0.5 mm tolerance allows for rounding to rendered dots.
    EXPECT_NEAR(millimetres(topDot), 20 + 12, 0.5);
}
