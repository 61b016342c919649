/*
 * Tests how a string grid and its title block are laid out into a PageDocument, and how the saved
 * PDF reads back. The GridPages fixture builds a grid with a hidden key column, prints a title
 * block, then prints the grid rows from (50, 130). Each test inspects the drawn text, rectangle
 * and line ops through the page_ops helpers. Some tests write a PDF and read it back with the
 * poppler tools. WideGrid replaces the fixture's grid with one too wide for landscape paper, so
 * its columns split into parts, and PrinterWithEdges checks that painting starts from the paper's
 * corner.
 */
#include "client/shell/grid/string_grid_model.h"
#include "client/shell/print/grid_printer.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/title_block.h"
#include "tests/print/page_ops.h"
#include "tests/support/test_application.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QPrinter>

#include <algorithm>

#include <QProcess>
#include <numeric>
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
        // Column 0 ("ID") is the key column. The tests expect neither its title nor its values on
        // paper, and expect it to take no width.
        grid.setHeader({"ID", "編號", "名稱", "數量", "金額"});
        grid.setColumnWidth(0, StringGridModel::keyColumnWidth);
        grid.setColumnWidth(2, 200);
        // Row 0 is the header, so data rows start at 1 and grid.rows() equals gridRows.
        for (int row = 1; row < gridRows; ++row)
            grid.appendRow({QString::number(900000 + row), QString("P%1").arg(row), QString("商品%1").arg(row),
                            QString::number(row), QString("%1.50").arg(row * 10)});
        style.font = QFont(printFontFamily);
        style.font.setPointSize(9);
        // Columns up to 2 are expected to align left and later ones right, as the alignment test
        // checks.
        style.lastLeftColumn = 2;
    }

    void print()
    {
        printTitleBlock(document, "全家福商店", "存貨報表", "");
        // Returns the bottom of the grid. The grid starts at x 50, y 130, below the title block.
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
    // Page indices start at 0, so the third page is index 2.
    EXPECT_EQ(document.currentPage(), 2);

    EXPECT_TRUE(document.pagesNumbered()) << "one page wide, three pages long: read in order";
    const double followingTop = millimetresToPixels(15);
    // Rows must end above the room kept for the page number at the foot.
    const double lastRowBottom = document.pageHeight() - millimetresToPixels(pageNumberRoomMillimetres);
    int rowsPrinted = 0;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Page &page = document.page(index);
        const TextOp *header = findText(page, "名稱");
        ASSERT_NE(header, nullptr);
        // The first page holds the grid at y 130, later ones 15 mm down.
        const double top = index == 0 ? 130 : followingTop;
        // Header text hangs gridCellPadding below its cell's top.
        EXPECT_DOUBLE_EQ(header->box.top(), top + gridCellPadding);
        // Neither the key column's title nor its oids are printed.
        EXPECT_EQ(findText(page, "ID"), nullptr);
        for (const TextOp &text : textsOf(page)) {
            // Any text starting with "9000" would be a key-column value.
            EXPECT_FALSE(text.text.startsWith("9000")) << text.text.toStdString();
            EXPECT_LE(text.box.bottom(), lastRowBottom);
            // Only column-1 cells start with "P", so the total counts data rows. A result of 99
            // means every row was printed and none twice.
            if (text.text.startsWith("P"))
                ++rowsPrinted;
        }
    }
    EXPECT_EQ(rowsPrinted, gridRows - 1);
    EXPECT_NE(findText(document.page(2), "P99"), nullptr);
    EXPECT_LE(bottom, document.pageHeight());
}

TEST_F(GridPages, AGridOnOnePageLeavesItUnnumbered)
{
    // The header plus 10 rows fit on one page.
    grid.setRows(11);
    print();
    EXPECT_EQ(document.pageCount(), 1);
    EXPECT_FALSE(document.pagesNumbered());
}

TEST_F(GridPages, TextColumnsAlignLeftNumbersRightAndLinesFollowTheSetting)
{
    print();
    const Page &page = document.page(0);
    const TextOp *name = findText(page, "商品1");
    const TextOp *amount = findText(page, "10.50");
    ASSERT_TRUE(name && amount);
    EXPECT_EQ(name->flags, Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(amount->flags, Qt::AlignRight | Qt::AlignTop);
    EXPECT_DOUBLE_EQ(amount->box.top(), name->box.top()) << "one baseline per row";
    // The key column takes no room: column 1 starts at the grid's x.
    EXPECT_DOUBLE_EQ(findText(page, "P1")->box.left(), 50 + gridCellPadding);
    EXPECT_EQ(name->font.family(), printFontFamily);
    // With the default style, cell lines are drawn white.
    for (const RectOp &cell : opsOf<RectOp>(page))
        EXPECT_EQ(cell.pen.color(), QColor(Qt::white));

    PageDocument black;
    style.blackCellLines = true;
    style.lastLeftColumn = -1;
    // A separate document with no title block, so the grid can start at y 50.
    printGridRows(black, 50, 50, grid, style);
    for (const RectOp &cell : opsOf<RectOp>(black.page(0)))
        EXPECT_EQ(cell.pen.color(), QColor(Qt::black));
    // Setting lastLeftColumn to -1 leaves the amount column aligned left as well.
    EXPECT_EQ(findText(black.page(0), "10.50")->flags, Qt::AlignLeft | Qt::AlignTop);
}

// The baseline of a text: where its font's ascent ends below the top it hangs from.
double baselineOf(const TextOp &text)
{
    // Comparing baselines rather than box tops lets texts in different font sizes be lined up.
    return text.box.top() + pageFontMetrics(text.font).ascent();
}

TEST_F(GridPages, ANumberDrawnSmallerKeepsTheBaselineOfItsRow)
{
    // Only the header and rows 1 and 2 remain. A 12-character amount in a 60-pixel column must
    // shrink until it fits inside the padding on both sides.
    grid.setRows(3);
    grid.setCell(1, 4, "1,234,567.50");
    grid.setColumnWidth(4, 60);
    print();
    const Page &page = document.page(0);
    const TextOp *name = findText(page, "商品1");
    const TextOp *smaller = findText(page, "1,234,567.50");
    // Matches row 1's quantity, the first text that is exactly "1".
    const TextOp *quantity = findText(page, "1");
    ASSERT_TRUE(name && smaller && quantity);
    EXPECT_LT(smaller->font.pointSizeF(), style.font.pointSizeF());
    EXPECT_LE(pageFontMetrics(smaller->font).horizontalAdvance(smaller->text), 60 - 2 * gridCellPadding);
    EXPECT_NEAR(baselineOf(*smaller), baselineOf(*name), 0.01);
    EXPECT_NEAR(baselineOf(*quantity), baselineOf(*name), 0.01);
}

TEST_F(GridPages, EmptyRowsAtTheEndTakeNoRoomThoseBetweenLinesStay)
{
    // The header and rows 1–3 remain. Row 2 is cleared, then nine blank rows are appended after
    // row 3.
    grid.setRows(4);
    for (int column = 0; column < grid.columns(); ++column)
        grid.setCell(2, column, "");
    for (int blank = 0; blank < 9; ++blank)
        grid.appendRow({"", "", "", "", ""});
    print();
    // Lines 1 and 3 and the empty line 2 between them; the grid ends below line 3.
    const TextOp *last = findText(document.page(0), "P3");
    ASSERT_NE(last, nullptr);
    // Row 3's cell top is its text top minus the padding. Its cell bottom, one rowHeight lower,
    // must be the grid's bottom, so the trailing blank rows add nothing.
    EXPECT_DOUBLE_EQ(bottom, last->box.top() - gridCellPadding + grid.rowHeight());
    EXPECT_EQ(document.pageCount(), 1);
}

TEST_F(GridPages, TitleBlockCentresItsLinesOverTheDoubleRule)
{
    // The second line is empty. The company line sits at 50 in 18 pt, the rules at 80 and 85, and
    // the third line at 100.
    printTitleBlock(document, "全家福商店", "", "2026/12/01 - 2026/12/31");
    const Page &page = document.page(0);
    const TextOp *company = findText(page, "全家福商店");
    ASSERT_NE(company, nullptr);
    EXPECT_DOUBLE_EQ(company->box.top(), 50);
    EXPECT_EQ(company->font.pointSize(), 18);
    const double width = pageFontMetrics(company->font).horizontalAdvance(company->text);
    // Centred: the left gap times two plus the text width equals the page width.
    EXPECT_NEAR(company->box.left() * 2 + width, document.pageWidth(), 0.01);
    EXPECT_DOUBLE_EQ(findText(page, "2026/12/01 - 2026/12/31")->box.top(), 100);
    const auto rules = opsOf<LineOp>(page);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_DOUBLE_EQ(rules[0].from.y(), 80);
    EXPECT_DOUBLE_EQ(rules[1].from.y(), 85);
    // The rules end 50 pixels short of the right edge.
    EXPECT_DOUBLE_EQ(rules[1].to.x(), document.pageWidth() - 50);
}

TEST_F(GridPages, TitleLinesTooWideForANarrowPaperAreDrawnSmallerInsideIt)
{
    // Paper 50 and 60 mm wide, 80 mm high. Every line must stay inside 5 mm margins and remain
    // centred.
    for (const double width : {50.0, 60.0}) {
        SCOPED_TRACE(width);
        PageDocument narrow;
        narrow.setPaperSize(QSizeF(width, 80));
        printTitleBlock(narrow, "宏昌五金行有限公司", "出貨數量報表", "2026/12/01 - 2026/12/31");
        for (const TextOp &line : textsOf(narrow.page(0))) {
            SCOPED_TRACE(line.text.toStdString());
            const double drawn = pageFontMetrics(line.font).horizontalAdvance(line.text);
            EXPECT_GE(line.box.left(), millimetresToPixels(5) - 0.01);
            EXPECT_LE(line.box.left() + drawn, narrow.pageWidth() - millimetresToPixels(5) + 0.01);
            EXPECT_NEAR(line.box.left() * 2 + drawn, narrow.pageWidth(), 0.01) << "still centred";
        }
        EXPECT_LT(findText(narrow.page(0), "宏昌五金行有限公司")->font.pointSizeF(), 18);
        // The second line keeps its top of 75 however small the lines are drawn.
        EXPECT_DOUBLE_EQ(findText(narrow.page(0), "出貨數量報表")->box.top(), 75) << "each line keeps its place";
    }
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
    // pdfinfo prints a "Pages:" line. The grid's three pages must all reach the PDF.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\n")));

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("全家福商店"));
    EXPECT_TRUE(pages[0].contains("存貨報表"));
    EXPECT_TRUE(pages[0].contains("商品1"));
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains("名稱"));
    EXPECT_TRUE(pages[2].contains("商品99"));
    // The first key value, 900001, must not appear in the PDF text either.
    EXPECT_FALSE(pages[0].contains("900001"));
}

// A matrix report of 20 branches: ID, name, a column per branch, then the
// total and three more numbers, too wide for any paper.
class WideGrid : public GridPages {
protected:
    // This replaces the GridPages setup instead of calling it, so the base grid's rows are never
    // added. There are 26 columns: key, name, 20 branches and 4 totals. Their widths come to 380 +
    // 24 × 70 = 2060 pixels.
    void SetUp() override
    {
        testApplication();
        QStringList header{"ID", "貨品名稱"};
        for (int branch = 1; branch <= 20; ++branch)
            header << QString("分店%1").arg(branch);
        header << "總數" << "存量" << "多出" << "缺少";
        grid.setHeader(header);
        grid.setColumnWidth(0, StringGridModel::keyColumnWidth);
        grid.setColumnWidth(1, 380);
        for (int column = 2; column < grid.columns(); ++column)
            grid.setColumnWidth(column, 70);
        for (int row = 1; row <= 60; ++row) {
            QStringList cells{QString::number(row), QString("商品%1").arg(row)};
            for (int column = 2; column < grid.columns(); ++column)
                cells << QString::number(row * 100 + column);
            grid.appendRow(cells);
        }
        style.font = QFont(printFontFamily);
        style.font.setPointSize(9);
        // Only the name column aligns left; branch and total numbers align right.
        style.lastLeftColumn = 1;
        document.setOrientation(QPageLayout::Landscape);
    }
};

TEST_F(WideGrid, ColumnsSplitIntoPartsEachWithTheKeyColumns)
{
    // Room for the grid: the page width less the grid's x of 50 and the right margin.
    const double room = document.pageWidth() - 50 - millimetresToPixels(gridRightMarginMillimetres);
    const auto parts = gridColumnLayout(grid, style, room).parts;
    ASSERT_GT(parts.size(), 1u);
    std::vector<int> others;
    for (const auto &part : parts) {
        ASSERT_GE(part.size(), 2u);
        EXPECT_EQ(part[0], 1) << "the name leads every part; the hidden ID none";
        int width = 0;
        for (int column : part)
            width += grid.columnWidth(column);
        EXPECT_LE(width, room);
        // Collects every column after each part's leading name column, to check them all against 2
        // through 25 below.
        others.insert(others.end(), part.begin() + 1, part.end());
    }
    std::vector<int> expected(std::size_t(grid.columns() - 2));
    // There are 24 expected columns: 2, 3 … 25.
    std::iota(expected.begin(), expected.end(), 2);
    EXPECT_EQ(others, expected) << "every other column once, in order";

    // A grid that fits stays in one part; a caller may repeat no column.
    EXPECT_EQ(gridColumnLayout(grid, style, 100000).parts.size(), 1u);
    // With keyColumns at 0, the name column leads only the first part and is not repeated.
    style.keyColumns = 0;
    EXPECT_EQ(gridColumnLayout(grid, style, room).parts.front().front(), 1);
    EXPECT_NE(gridColumnLayout(grid, style, room).parts[1].front(), 1);
}

TEST_F(WideGrid, PagesReadInOrderAndCutNothing)
{
    print();
    const double room = document.pageWidth() - 50 - millimetresToPixels(gridRightMarginMillimetres);
    const std::size_t parts = gridColumnLayout(grid, style, room).parts.size();
    // Each stretch of rows is printed once per column part, so the page count is a multiple of the
    // number of parts.
    ASSERT_EQ(document.pageCount() % int(parts), 0);
    EXPECT_GT(document.pageCount(), int(parts)) << "60 rows take more than one page";
    EXPECT_TRUE(document.pagesNumbered());
    for (int index = 0; index < document.pageCount(); ++index) {
        SCOPED_TRACE(index);
        const Page &page = document.page(index);
        EXPECT_NE(findText(page, "貨品名稱"), nullptr);
        for (const RectOp &cell : opsOf<RectOp>(page)) {
            EXPECT_LE(cell.rect.right(), document.pageWidth() - millimetresToPixels(gridRightMarginMillimetres));
            // No cell reaches the page number's box.
            EXPECT_LE(cell.rect.bottom(), document.pageNumber(index).box.top());
        }
    }
    // The parts of one stretch of rows follow each other: the first row's
    // shortage is on the page right after its first branches.
    EXPECT_NE(findText(document.page(0), "分店1"), nullptr);
    EXPECT_NE(findText(document.page(int(parts) - 1), "缺少"), nullptr);
    // 100 + 25 is row 1's last cell. It must be on the last page of the first stretch.
    EXPECT_NE(findText(document.page(int(parts) - 1), QString::number(100 + grid.columns() - 1)), nullptr);
    EXPECT_EQ(document.pageNumber(1).text, QString("第 2 頁 / 共 %1 頁").arg(document.pageCount()));

    // The checks above have already run when the PDF half is skipped.
    if (!toolAvailable("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.filePath("matrix.pdf");
    ASSERT_TRUE(writePdf(pdf, document));
    const std::vector<std::string> pages = pdfTextPages(pdf.toStdString());
    ASSERT_EQ(int(pages.size()), document.pageCount());
    std::string all;
    for (const std::string &page : pages)
        all += page;
    // Header titles from column 1 onward, then every data cell from column 2 onward. ASSERT stops
    // at the first missing cell.
    for (int column = 1; column < grid.columns(); ++column)
        EXPECT_NE(all.find(grid.cell(0, column).toStdString()), std::string::npos) << column;
    for (int row = 1; row < grid.rows(); ++row)
        for (int column = 2; column < grid.columns(); ++column)
            ASSERT_NE(all.find(grid.cell(row, column).toStdString()), std::string::npos) << row << "," << column;
    // The last page's number carries the page total.
    EXPECT_NE(pages.back().find("共 " + std::to_string(pages.size()) + " 頁"), std::string::npos);
}

// On A6, custom 60 x 80 mm, 80 x 60 mm and 50 x 50 mm the 380-pixel names
// would leave the paper even alone: they are narrowed and wrap whole, their
// rows growing; a row taller than a page (a name of 150 characters) is split
// over pages; no cell or text reaches a page's number or leaves the paper.
TEST_F(WideGrid, OnNarrowPapersColumnsNarrowAndNamesWrapWhole)
{
    for (int row = 1; row < grid.rows(); ++row)
        grid.setCell(row, 1, QString("不鏽鋼六角螺絲（M8×25mm）鍍鋅 #%1").arg(row));
    // Row 7's name is 150 of one character plus "#7", long enough that its row is split over
    // pages.
    grid.setCell(7, 1, QString(150, QChar(0x87BA)) + "#7");  // 螺 x 150
    // Only the header and rows 1–12 are printed on each paper.
    grid.setRows(13);
    for (const QSizeF paper : {QSizeF(105, 148), QSizeF(60, 80), QSizeF(80, 60), QSizeF(50, 50)}) {
        SCOPED_TRACE(paper.width());
        // A fresh document per paper, so no pages carry over from the last size.
        document = PageDocument();
        document.setPaperSize(paper);
        print();
        const double right = document.pageWidth() - millimetresToPixels(gridRightMarginMillimetres);
        QStringList names;
        for (int index = 0; index < document.pageCount(); ++index) {
            const Page &page = document.page(index);
            for (const RectOp &cell : opsOf<RectOp>(page)) {
                EXPECT_LE(cell.rect.right(), right + 0.01) << "page " << index + 1;
                EXPECT_LE(cell.rect.bottom(), document.pageNumber(index).box.top()) << "page " << index + 1;
            }
            for (const TextOp &text : textsOf(page)) {
                EXPECT_LE(text.box.left() + pageFontMetrics(text.font).horizontalAdvance(text.text), right + 0.01)
                    << text.text.toStdString();
                // Only texts below y 130 are checked against the page number; the title block is
                // not.
                if (text.box.top() > 130)  // below the title block
                    EXPECT_LE(text.box.top() + pageFontMetrics(text.font).height(), document.pageNumber(index).box.top())
                        << text.text.toStdString() << " on page " << index + 1;
                // A text starting within 10 pixels of x 50 can only belong to the name column,
                // which leads every part.
                if (text.box.left() < 50 + 10)  // the names' column
                    names << text.text;
            }
        }
        // Each name's last wrapped line ends with "#" and the row. Finding it for every row shows
        // no name was cut off.
        for (int row = 1; row < grid.rows(); ++row)
            EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                    [&](const QString &line) { return line.endsWith(QString("#%1").arg(row)); }))
                << row;
        // The split name whole in each part: no line of it lost or drawn twice.
        const qsizetype split = std::accumulate(names.begin(), names.end(), qsizetype(0),
                                                [](qsizetype sum, const QString &line) {
                                                    const QString bare = QString(line).remove("#7");
                                                    // Counts only lines made purely of the repeated
                                                    // character, once "#7" is taken off.
                                                    const bool ofTheName = !bare.isEmpty() && bare.count(QChar(0x87BA)) == bare.size();
                                                    return sum + (ofTheName ? bare.size() : 0);
                                                });
        EXPECT_GE(split, 150);
        // A multiple of 150 means whole copies of the name: one per column part, e.g. 300 for two
        // parts.
        EXPECT_EQ(split % 150, 0) << split;

        // Every number cell is printed at least once, in some part.
        for (int row = 1; row < grid.rows(); ++row)
            for (int column = 2; column < grid.columns(); ++column)
                ASSERT_GE(timesPrinted(document, grid.cell(row, column)), 1) << row << "," << column;
    }
}

// Branch names of six and seven characters over narrow number columns, and a
// product name of 28 characters: no word on paper crosses its column.
TEST_F(WideGrid, NoWordCrossesItsColumn)
{
    if (!toolAvailable("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QStringList branches{"台北信義旗艦店", "新北板橋分店", "桃園中壢門市", "台中逢甲夜市店", "高雄左營分店"};
    // There are 8 columns: the key, the name, 5 branches and a total. The 64-pixel columns are
    // narrower than the six- and seven-character titles.
    grid.setHeader(QStringList{"ID", "貨品名稱"} + branches + QStringList{"總數"});
    grid.setColumnWidth(1, 200);
    for (int column = 2; column < grid.columns(); ++column)
        grid.setColumnWidth(column, 64);
    grid.setRows(4);
    grid.setRow(1, {"1", "特級手工精選台灣高山烏龍茶葉禮盒裝三百公克附提袋及賀卡", "1,374,865", "3", "12", "7",
                    "1,061,321.88", "2,436,208.88"});
    grid.setRow(2, {"2", "原子筆", "12", "-3", "0", "1", "2", "12"});
    // Row 1's name is 28 characters, and rows 1 and 3 hold long numbers and a long Latin name.
    grid.setRow(3, {"3", "Ballpoint pen, blue ink, medium tip 0.7 mm", "1", "2", "3", "4", "5", "15"});
    print();
    ASSERT_EQ(document.pageCount(), 1);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("matrix.pdf");
    ASSERT_TRUE(writePdf(pdf, document));

    std::vector<std::pair<double, double>> columns;  // points from the page's left edge
    double left = 50;
    for (int column = 1; column < grid.columns(); ++column) {
        // Pixels become PDF points by × 0.75. Column 1 spans 50 to 250 pixels, which is 37.5 to
        // 187.5 pt. The key column takes no room, so it is left out.
        columns.emplace_back(left * 0.75, (left + grid.columnWidth(column)) * 0.75);
        left += grid.columnWidth(column);
    }
    std::string headerText;
    for (const PdfWord &word : pdfWords(pdf.toStdString())) {
        // Words above 130 pixels (97.5 pt) belong to the title block.
        if (word.top < 130 * 0.75)
            continue;  // the title block
        const bool inOne = std::any_of(columns.begin(), columns.end(), [&](const auto &column) {
            // A word counts as inside a column if it stays within that column's bounds, give or
            // take 0.1 pt.
            return word.left >= column.first - 0.1 && word.right <= column.second + 0.1;
        });
        EXPECT_TRUE(inOne) << word.text << " from " << word.left << " to " << word.right;
        // Header and body words are joined into one string to search below.
        headerText += word.text;
    }
    for (const QString &branch : branches) {
        // Only each title's first four characters need to appear together, wherever the title
        // wraps.
        EXPECT_NE(headerText.find(branch.left(4).toStdString()), std::string::npos) << "a title wraps, whole";
    }
    EXPECT_NE(headerText.find("1,061,321.88"), std::string::npos) << "a number keeps every digit";
    EXPECT_NE(headerText.find("特級手工精選"), std::string::npos);
}

// Text copied out of a saved PDF is the text printed, whatever face drew it:
// the Noto CJK faces (the fallback of the window fonts) map "大" to the
// Kangxi radical "⼤" unless printing replaces them.
TEST_F(GridPages, PdfTextMapsBackToTheCharactersPrinted)
{
    if (!toolAvailable("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Each face draws the text twice: regular at x 50 and bold at x 400, rows 40 pixels apart.
    const QStringList faces{QFont().family(), printFontFamily, "細明體", "Noto Sans CJK TC", "Noto Serif CJK TC",
                            "DejaVu Sans"};
    double y = 50;
    for (const QString &face : faces) {
        QFont font(face);
        font.setPointSize(12);
        document.addText(QPointF(50, y), "大華文具 一人口", font);
        font.setBold(true);
        document.addText(QPointF(400, y), "大華文具 一人口", font);
        y += 40;
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath("faces.pdf");
    ASSERT_TRUE(writePdf(pdf, document));
    const std::string text = pdfTextPages(pdf.toStdString()).at(0);
    std::size_t found = 0;
    // The search restarts one byte after each match, so every match is counted.
    for (std::size_t at = text.find("大華文具 一人口"); at != std::string::npos; at = text.find("大華文具 一人口", at + 1))
        ++found;
    EXPECT_EQ(found, std::size_t(2 * faces.size())) << text;
    // The Kangxi radical form must not appear anywhere in the extracted text.
    EXPECT_EQ(text.find("⼤"), std::string::npos) << text;
}

// A printer whose paper has edges it cannot print on, as real printers do:
// outside full-page mode it keeps its margins and paints from their corner.
class PrinterWithEdges : public QPrinter {
public:
    // The unprintable edge on each side, in millimetres.
    static constexpr double edge = 6.35;

    bool setPageLayout(const QPageLayout &layout) override
    {
        QPageLayout kept = layout;
        if (layout.mode() != QPageLayout::FullPageMode) {
            // Units are switched to millimetres first, since edge is in millimetres.
            kept.setUnits(QPageLayout::Millimeter);
            kept.setMargins(atLeastTheEdges(kept.margins()));
        }
        return QPrinter::setPageLayout(kept);
    }
    bool setPageMargins(const QMarginsF &margins, QPageLayout::Unit units) override
    {
        // Margins are raised to the edge only when not in full-page mode. They are compared in the
        // caller's units.
        return QPrinter::setPageMargins(fullPage() ? margins : atLeastTheEdges(margins), units);
    }

private:
    static QMarginsF atLeastTheEdges(const QMarginsF &margins)
    {
        // Each side keeps the larger of its own margin and the edge.
        return QMarginsF(std::max(margins.left(), edge), std::max(margins.top(), edge),
                         std::max(margins.right(), edge), std::max(margins.bottom(), edge));
    }
};

TEST_F(GridPages, PrintersPaintFromThePapersCorner)
{
    if (!toolAvailable("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // A black square 20 mm from the paper's top-left corner.
    const double corner = millimetresToPixels(20);
    // A 40-pixel black square whose top-left corner is 20 mm in from both edges.
    document.addRect(QRectF(corner, corner, 40, 40), QPen(Qt::black), QBrush(Qt::black));
    QTemporaryDir folder;
    const QString pdf = folder.filePath("printer.pdf");
    {
        PrinterWithEdges printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(paintPages(printer, document, 0, 0));
        // Painting must leave the printer in full-page mode, so the edges do not shift the origin.
        EXPECT_TRUE(printer.fullPage());
    }
    // At 254 dots per inch, one millimetre is 10 dots, so a pixel index divided by 10 gives
    // millimetres.
    constexpr int dotsPerInch = 254;  // 10 dots a millimetre
    runTool({"pdftoppm", "-r", std::to_string(dotsPerInch), "-gray", "-png", "-singlefile", pdf.toStdString(),
             folder.filePath("page").toStdString()});
    const QImage page(folder.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    int left = page.width();
    int top = page.height();
    // Rows are scanned top down, so the first dark pixel fixes top. Each row is scanned only up to
    // the leftmost dark x found so far, since nothing to its right can lower left.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < std::min(left, page.width()); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    // The square's corner must land 20 mm from the paper's corner, within 0.5 mm.
    EXPECT_NEAR(left / 10.0, 20, 0.5);
    EXPECT_NEAR(top / 10.0, 20, 0.5);
}

} // namespace
