/*
 * Drives the print preview window through its named child widgets, as a user would: its starting
 * state, paging through a printed grid, choosing and typing paper sizes, checking print ranges,
 * and the messages shown with no printer and when saving a PDF. The fixture fills a three-column
 * grid with 120 rows so that a printed grid spans several pages. control() finds widgets by object
 * name. A message box is answered by a ModalScript built before the click or key that opens it,
 * which puts the box's text in a string and closes the box with Escape.
 */
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/page_range.h"
#include "client/shell/print/paper_sizes.h"
#include "client/shell/print/print_preview_form.h"
#include "tests/print/modal_answer.h"
#include "tests/print/page_ops.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PreviewForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        grid.grid().setHeader({"ID", "名稱", "數量"});
        grid.grid().setColumnWidth(0, 1);
        // 120 numbered rows are enough for the paging test to rely on at least three printed
        // pages.
        for (int row = 1; row <= 120; ++row)
            grid.grid().appendRow({QString::number(row), QString("商品%1").arg(row), QString::number(row)});
    }

    template <typename T>
    T *control(TPrintPreviewForm &form, const char *name)
    {
        // The lookup goes by object name, so renaming a widget's objectName in the form breaks
        // every test that reaches it.
        T *found = form.findChild<T *>(name);
        // EXPECT rather than ASSERT, because an ASSERT cannot sit in a function that returns a
        // value; a missing widget records a failure naming it, and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString enterPage(TPrintPreviewForm &form, const QString &page)
    {
        QString message;
        auto *box = control<QLineEdit>(form, "fromPage");
        box->setText(page);
        // The script has to exist before the key click: Return opens the message box modally, and
        // the click does not come back until the box closes.
        ModalScript script({answer(message, Qt::Key_Escape)}, 300);
        QTest::keyClick(box, Qt::Key_Return);
        // Stays empty when the page is accepted and no box opens.
        return message;
    }

    // Members are built in declaration order, so this initializer runs before grid is constructed;
    // a widget needs the QApplication to exist first.
    QApplication &application = testApplication();  // before any widget
    StringGridView grid;
};

TEST_F(PreviewForm, StartsEmptyAtA4AndEightyPercent)
{
    TPrintPreviewForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "列印報表");
    EXPECT_EQ(form.zoom(), 80);
    EXPECT_EQ(control<QComboBox>(form, "pageSize")->currentText(), "A4");
    // A4 portrait is 297 mm tall and 210 mm wide. The boxes are read-only for a listed paper, and
    // only the custom paper unlocks them.
    EXPECT_EQ(control<QLineEdit>(form, "pageHeight")->text(), "297");
    EXPECT_EQ(control<QLineEdit>(form, "pageWidth")->text(), "210");
    EXPECT_TRUE(control<QLineEdit>(form, "pageHeight")->isReadOnly());
    EXPECT_FALSE(control<QPushButton>(form, "uFirst")->isEnabled());
    EXPECT_EQ(form.printedGrid, nullptr);
    EXPECT_EQ(form.lastLeftColumn, -1);
    EXPECT_FALSE(form.blackCellLines);

    // isVisible() is true only once the window is shown, so show() must come before the export
    // button check.
    form.show();
    // Only a printed grid shows the export button.
    EXPECT_FALSE(control<QPushButton>(form, "exportButton")->isVisible());
    // With nothing printed, the document still counts one page.
    EXPECT_EQ(form.statusText(0), "總 1 頁");
}

TEST_F(PreviewForm, PagesThroughAPrintedGrid)
{
    TPrintPreviewForm form(nullptr);
    form.printTitle("全家福商店", "商品列表", "");
    // With -1 as the last argument, lastLeftColumn comes out as 2, the last of the three grid
    // columns.
    form.printGrid(50, 130, grid, -1);
    EXPECT_EQ(form.lastLeftColumn, 2);
    EXPECT_EQ(form.printedGrid, &grid.grid());
    EXPECT_EQ(form.titleBlock[1], "商品列表");
    form.show();

    const int pages = form.document().pageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(form.statusText(0), QString("總 %1 頁").arg(pages));
    EXPECT_EQ(form.statusText(1), "第 1 頁");
    // The print range ends at the total page count by default.
    EXPECT_EQ(control<QLineEdit>(form, "toPage")->text(), QString::number(pages));
    EXPECT_TRUE(control<QPushButton>(form, "exportButton")->isVisible());

    // Leaving page 1 enables the first-page button, and reaching the last page disables the
    // next-page button.
    QTest::mouseClick(control<QPushButton>(form, "uNext"), Qt::LeftButton);
    EXPECT_EQ(form.shownPage(), 2);
    EXPECT_TRUE(control<QPushButton>(form, "uFirst")->isEnabled());
    QTest::mouseClick(control<QPushButton>(form, "uLast"), Qt::LeftButton);
    EXPECT_EQ(form.shownPage(), pages);
    EXPECT_FALSE(control<QPushButton>(form, "uNext")->isEnabled());
    EXPECT_EQ(form.statusText(1), QString("第 %1 頁").arg(pages));

    // An accepted page gives no message and is shown at once. The two refused entries that follow
    // leave page 2 on screen.
    EXPECT_EQ(enterPage(form, "2"), "");
    EXPECT_EQ(form.shownPage(), 2);
    EXPECT_EQ(enterPage(form, "0"), "頁數不能少過零.");
    EXPECT_EQ(enterPage(form, QString::number(pages + 1)), "頁數不能太過總頁數.");
    EXPECT_EQ(form.shownPage(), 2);

    // Zoom moves in steps of 10 and stops at 10. From 90, ten steps down would reach -10, but it
    // stays at 10.
    QTest::mouseClick(control<QPushButton>(form, "zoomIn"), Qt::LeftButton);
    EXPECT_EQ(form.zoom(), 90);
    for (int click = 0; click < 10; ++click)
        QTest::mouseClick(control<QPushButton>(form, "zoomOut"), Qt::LeftButton);
    EXPECT_EQ(form.zoom(), 10);
}

TEST_F(PreviewForm, PaperListGivesEachItemItsOwnSize)
{
    TPrintPreviewForm form(nullptr);
    auto *paper = control<QComboBox>(form, "pageSize");
    auto *height = control<QLineEdit>(form, "pageHeight");
    auto *width = control<QLineEdit>(form, "pageWidth");
    // Each case selects a paper by its enum value from paper_sizes.h, then checks the combo's
    // text, so the enum and the combo's item order must stay in step.
    const struct {
        int index;
        const char *name, *height, *width;
    } cases[] = {{PaperA3, "A3", "420", "297"}, {PaperA5, "A5", "210", "148"},
                 {PaperLetter, "Letter", "279.4", "215.9"}, {PaperLegal, "Legal", "355.6", "215.9"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        paper->setCurrentIndex(c.index);
        EXPECT_EQ(paper->currentText(), c.name);
        // setCurrentIndex does not emit activated(), which Qt sends only for user choices, so the
        // handler is called directly.
        form.pageSizeChange();
        EXPECT_EQ(height->text(), c.height);
        EXPECT_EQ(width->text(), c.width);
        // The document keeps the portrait size as width by height, in the order the boxes give.
        EXPECT_EQ(form.document().paper().portraitMillimetres, QSizeF(width->text().toDouble(), height->text().toDouble()));
    }

    paper->setCurrentIndex(PaperCustom);
    form.pageSizeChange();
    EXPECT_FALSE(height->isReadOnly());
    height->setText("150");
    width->setText("100");
    // Return in either box applies both boxes together, giving 100 by 150.
    QTest::keyClick(height, Qt::Key_Return);
    EXPECT_EQ(form.document().paper().portraitMillimetres, QSizeF(100, 150));
    // A width that is not a number leaves the paper in force unchanged.
    width->setText("寬");
    QTest::keyClick(width, Qt::Key_Enter);
    EXPECT_EQ(form.document().paper().portraitMillimetres, QSizeF(100, 150));

    // A paper with no room for a line inside its margins is refused; the
    // boxes go back to the paper in force, and picking 自定 again keeps it.
    for (const char *tooSmall : {"10", "49.9"}) {
        SCOPED_TRACE(tooSmall);
        width->setText(tooSmall);
        QString message;
        ModalScript script({answer(message, Qt::Key_Escape)}, 300);
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_EQ(message, "紙張的高度和寬度最少要 50 mm.");
        EXPECT_EQ(form.document().paper().portraitMillimetres, QSizeF(100, 150));
        EXPECT_EQ(width->text(), "100");
        EXPECT_EQ(height->text(), "150");
        QString again;
        ModalScript none({answer(again, Qt::Key_Escape)}, 300);
        // Choosing the custom paper again must not open any box; none.ran() staying false shows
        // that no modal appeared.
        emit paper->activated(PaperCustom);
        EXPECT_FALSE(none.ran()) << again.toStdString();
        EXPECT_EQ(form.document().paper().portraitMillimetres, QSizeF(100, 150));
    }
    // 50 mm is the smallest size accepted, so 10 and 49.9 are refused above and 50 is kept here.
    width->setText("50");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(form.document().paper().portraitMillimetres, QSizeF(50, 150));
}

// A window that prints landscape starts the listed papers sideways, and the
// boxes read the page as it prints; a size typed in them prints as typed,
// height by width, whichever way round the window prints.
TEST_F(PreviewForm, ATypedSizeIsThePagePrintedInALandscapeWindow)
{
    TPrintPreviewForm form(nullptr);
    // The orientation is set before printGrid, so the first paper, A4, starts sideways: 210 tall
    // and 297 wide.
    form.setOrientation(QPageLayout::Landscape);
    form.printGrid(50, 50, grid, 1);
    auto *paper = control<QComboBox>(form, "pageSize");
    auto *height = control<QLineEdit>(form, "pageHeight");
    auto *width = control<QLineEdit>(form, "pageWidth");
    // Converts the document's page size from pixels to millimetres, to compare with what the boxes
    // show.
    const auto printed = [&] {
        return QSizeF(pixelsToMillimetres(form.document().pageWidth()),
                      pixelsToMillimetres(form.document().pageHeight()));
    };
    EXPECT_EQ(height->text(), "210");
    EXPECT_EQ(width->text(), "297");
    // activated() is emitted by hand, as a user's pick would do, so the form applies A6 sideways:
    // 105 by 148.
    paper->setCurrentIndex(PaperA6);
    emit paper->activated(PaperA6);
    EXPECT_EQ(height->text(), "105");
    EXPECT_EQ(width->text(), "148");
    EXPECT_NEAR(printed().width(), 148, 0.01);

    const struct {
        const char *height, *width;
    } typed[] = {{"105", "148"}, {"210", "297"}, {"297", "210"}, {"80", "60"}};
    paper->setCurrentIndex(PaperCustom);
    emit paper->activated(PaperCustom);
    for (const auto &size : typed) {
        SCOPED_TRACE(std::string(size.height) + " x " + size.width);
        height->setText(size.height);
        width->setText(size.width);
        QTest::keyClick(height, Qt::Key_Return);
        EXPECT_NEAR(printed().height(), QString(size.height).toDouble(), 0.01);
        EXPECT_NEAR(printed().width(), QString(size.width).toDouble(), 0.01);
        EXPECT_EQ(height->text(), size.height);
        // The window's orientation chose the paper it started with, nothing more.
        form.setOrientation(QPageLayout::Landscape);
        EXPECT_NEAR(printed().height(), QString(size.height).toDouble(), 0.01);
    }
}

TEST_F(PreviewForm, PrintRangeIsCheckedAgainstTheDocument)
{
    const struct {
        const char *from, *to;
        int first, last;
        const char *message;
    } cases[] = {
        {"1", "3", 1, 3, ""},
        {"2", "99", 2, 5, ""},  // beyond the last page: up to the last page
        {"0", "3", 0, 0, "頁數不能少過零."},
        {"6", "9", 0, 0, "頁數不能太過總頁數."},
        {"4", "2", 0, 0, "起始頁數不能大過結束頁數."},
        {"x", "2", 0, 0, "'x' 不是有效的頁數."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        // The last argument is the document's page count, 5. A "to" past it is cut to 5, and every
        // refused range returns 0 for both ends with its message.
        const PrintRange range = checkPrintRange(c.from, c.to, 5);
        EXPECT_EQ(range.message, c.message);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
    }
}

TEST_F(PreviewForm, PrintingWithoutAPrinterSaysSo)
{
    // The message only appears when no printer exists, so the test cannot run on a machine that
    // has one.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    TPrintPreviewForm form(nullptr);
    form.printGrid(50, 50, grid, 1);
    form.show();
    // Both print buttons must refuse in the same way.
    for (const char *button : {"printButton", "printCurrentButton"}) {
        QString message;
        ModalScript script({answer(message, Qt::Key_Escape)});
        QTest::mouseClick(control<QPushButton>(form, button), Qt::LeftButton);
        EXPECT_EQ(message, "沒有安裝列印機, 不能列印.") << button;
    }
}

} // namespace

TEST_F(PreviewForm, SaveAsPdfOffersTheExistingPdfFiles)
{
    TPrintPreviewForm form(nullptr);
    QStringList filters;
    // The first step keeps the file dialog's name filters, and the second presses Escape to cancel
    // the save.
    ModalScript chooser({[&](QWidget *modal) {
                             if (auto *dialog = qobject_cast<QFileDialog *>(modal)) filters = dialog->nameFilters();
                         },
                         ModalScript::pressKey(Qt::Key_Escape)});
    form.pdfButtonClick();
    // ASSERT, so an empty filter list is never compared when the dialog did not open.
    ASSERT_TRUE(chooser.ran());
    EXPECT_EQ(filters, QStringList{"PDF (*.pdf)"});
}
