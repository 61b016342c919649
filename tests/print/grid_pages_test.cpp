#include "client/shell/grid/string_grid_model.h"
#include "client/shell/print/grid_printer.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/title_block.h"
#include "tests/print/page_ops.h"
#include "tests/support/test_application.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int gridRows = 100;  // 99 data rows of 24 pixels: three A4 pages from y 150

class GridPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        grid.setHeader({"ID", "編號", "名稱", "數量", "金額"});
        grid.setColumnWidth(0, StringGridModel::keyColumnWidth);
        grid.setColumnWidth(2, 200);
        for (int row = 1; row < gridRows; ++row)
            grid.appendRow({QString::number(900000 + row), QString("P%1").arg(row), QString("商品%1").arg(row),
                            QString::number(row), QString("%1.50").arg(row * 10)});
        style.font = QFont(printFontFamily);
        style.font.setPointSize(9);
        style.lastLeftColumn = 2;
    }

    void print()
    {
        printTitleBlock(document, "全家福商店", "存貨報表", "");
        bottom = printGridRows(document, 50, 130, grid, style);
    }

    StringGridModel grid;
    GridPrintStyle style;
    PageDocument document;
    double bottom = 0;
};

TEST_F(GridPages, GridFlowsOverPagesWithItsHeaderOnEachPage)
{
    print();
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.currentPage(), 2);

    const double followingTop = millimetresToPixels(15);
    const double lastRowBottom = document.pageHeight() - millimetresToPixels(5);
    int rowsPrinted = 0;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Page &page = document.page(index);
        const TextOp *header = findText(page, "名稱");
        ASSERT_NE(header, nullptr);
        // The first page holds the grid at y 130, later ones 15 mm down.
        const double top = index == 0 ? 130 : followingTop;
        EXPECT_DOUBLE_EQ(header->box.top(), top + gridCellPadding);
        // Neither the key column's title nor its oids are printed.
        EXPECT_EQ(findText(page, "ID"), nullptr);
        for (const TextOp &text : textsOf(page)) {
            EXPECT_FALSE(text.text.startsWith("9000")) << text.text.toStdString();
            EXPECT_LE(text.box.bottom(), lastRowBottom);
            if (text.text.startsWith("P"))
                ++rowsPrinted;
        }
    }
    EXPECT_EQ(rowsPrinted, gridRows - 1);
    EXPECT_NE(findText(document.page(2), "P99"), nullptr);
    EXPECT_LE(bottom, document.pageHeight());
}

TEST_F(GridPages, TextColumnsAlignLeftNumbersRightAndLinesFollowTheSetting)
{
    print();
    const Page &page = document.page(0);
    const TextOp *name = findText(page, "商品1");
    const TextOp *amount = findText(page, "10.50");
    ASSERT_TRUE(name && amount);
    EXPECT_EQ(name->flags, Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(amount->flags, Qt::AlignRight | Qt::AlignVCenter);
    // The key column takes no room: column 1 starts at the grid's x.
    EXPECT_DOUBLE_EQ(findText(page, "P1")->box.left(), 50 + gridCellPadding);
    EXPECT_EQ(name->font.family(), printFontFamily);
    for (const RectOp &cell : opsOf<RectOp>(page))
        EXPECT_EQ(cell.pen.color(), QColor(Qt::white));

    PageDocument black;
    style.blackCellLines = true;
    style.lastLeftColumn = -1;
    printGridRows(black, 50, 50, grid, style);
    for (const RectOp &cell : opsOf<RectOp>(black.page(0)))
        EXPECT_EQ(cell.pen.color(), QColor(Qt::black));
    EXPECT_EQ(findText(black.page(0), "10.50")->flags, Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(GridPages, TitleBlockCentresItsLinesOverTheDoubleRule)
{
    printTitleBlock(document, "全家福商店", "", "2026/12/01 - 2026/12/31");
    const Page &page = document.page(0);
    const TextOp *company = findText(page, "全家福商店");
    ASSERT_NE(company, nullptr);
    EXPECT_DOUBLE_EQ(company->box.top(), 50);
    EXPECT_EQ(company->font.pointSize(), 18);
    const double width = pageFontMetrics(company->font).horizontalAdvance(company->text);
    EXPECT_NEAR(company->box.left() * 2 + width, document.pageWidth(), 0.01);
    EXPECT_DOUBLE_EQ(findText(page, "2026/12/01 - 2026/12/31")->box.top(), 100);
    const auto rules = opsOf<LineOp>(page);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_DOUBLE_EQ(rules[0].from.y(), 80);
    EXPECT_DOUBLE_EQ(rules[1].from.y(), 85);
    EXPECT_DOUBLE_EQ(rules[1].to.x(), document.pageWidth() - 50);
}

TEST_F(GridPages, PdfHoldsEveryPageWithItsChineseText)
{
    print();
    QTemporaryDir folder;
    const QString pdf = folder.filePath("存貨報表.pdf");
    ASSERT_TRUE(writePdf(pdf, document));

    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\n")));

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("全家福商店"));
    EXPECT_TRUE(pages[0].contains("存貨報表"));
    EXPECT_TRUE(pages[0].contains("商品1"));
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains("名稱"));
    EXPECT_TRUE(pages[2].contains("商品99"));
    EXPECT_FALSE(pages[0].contains("900001"));
}

} // namespace
