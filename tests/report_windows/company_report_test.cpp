// The company report window against a real server.
#include "client/reports/windows/detail_report_form.h"
#include "client/reports/windows/report_form.h"
#include "client/reports/core/report_dates.h"
#include "client/shell/grid/frozen_key_columns.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/paper_sizes.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/report_windows/report_window_fixture.h"
#include "tests/print/narrow_papers.h"
#include "tests/print/paper_choice.h"
#include "tests/server_support/shop_records.h"
#include "tests/support/modal_script.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Returns the first row whose cell in `column` (by default the name column) equals `name`, or -1.
// Row 0, the header, is searched too.
int rowOf(const ReportTable &table, const std::string &name, int column = 1) {
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(column)] == name) return r;
    return -1;
}

// Table row `row` is grid row row - 1, because the grid model has no header row. The view's
// doubleClicked signal is emitted directly, as a user's double-click would.
void doubleClick(ReportFormBase &form, int row, int column) {
    emit form.grid->doubleClicked(form.grid->grid().index(row - 1, column));
}

class CompanyReportTest : public ReportWindowTest {
protected:
    // Every company test runs over the range day(20) to day(0).
    CompanyReportTest() : form(nullptr) {
        form.connection = connection.get();
        form.fromDate->setDate(day(20));
        form.toDate->setDate(day(0));
    }
    TReportForm form;
};

}  // namespace

// The quantity report is kind 2 with one left column. Its header has the two branch columns
// followed by 總數, 存量, 多出 and 缺少.
TEST_F(CompanyReportTest, QuantitiesSortByValueAndDrillIntoBranchColumns) {
    form.soQuantityReportClick();
    EXPECT_EQ(form.windowTitle(), "出貨數量報表");
    EXPECT_EQ(form.reportKind, 2);
    EXPECT_EQ(form.lastLeftColumn, 1);
    EXPECT_FALSE(form.hint->isHidden());
    const ReportTable &table = form.table();
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.rows[0], (ReportRow{"ID", "貨品名稱", "總店", "分店", "總數", "存量", "多出", "缺少"}));
    EXPECT_EQ(table.rows[3][1], "總數 (2):");

    // "總數" by value: 5 before 1,009, though "1,009" < "5" as texts.
    emit form.grid->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(table.rows[1][1], "烏龍茶");
    EXPECT_EQ(table.rows[2][1], "綠茶");
    EXPECT_EQ(table.rows[2][4], "1,009");
    EXPECT_EQ(table.rows[3][1], "總數 (2):");

    // A branch cell opens the shipments of that product at that branch.
    QString caption;
    ReportTable detail;
    ModalScript script({[&](QWidget *modal) {
                            auto *window = qobject_cast<TDetailReportForm *>(modal);
                            ASSERT_TRUE(window);
                            caption = window->windowTitle();
                            detail = window->table();
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    // Column 3 is 分店 in the header, so double-clicking 綠茶 there opens that product's shipments at
    // 分店, with SB2 for 1,000.
    doubleClick(form, rowOf(table, "綠茶"), 3);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(caption, "分店 綠茶 出貨報表");
    ASSERT_EQ(detail.rowCount(), 3);
    EXPECT_EQ(detail.rows[1][1], "SB2");
    EXPECT_EQ(detail.rows[1][4], "1,000");
    EXPECT_EQ(detail.rows[2][0], "總數");

    // Total, stock and the other non-branch columns open nothing.
    for (const int column : {0, 1, 4, 5, 6, 7}) {
        doubleClick(form, 1, column);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << column;
    }
}

TEST_F(CompanyReportTest, StockReplyInflatesIntoRowsAndTotals) {
    // The stock report is kind 6 and hides the hint. Its rows are found by name, so the checks do
    // not depend on row order.
    form.stockReportClick();
    EXPECT_EQ(form.windowTitle(), "存貨報表");
    EXPECT_EQ(form.reportKind, 6);
    EXPECT_TRUE(form.hint->isHidden());
    const ReportTable &table = form.table();
    ASSERT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.rows[rowOf(table, "綠茶")], (ReportRow{"BLANK", "綠茶", "1,203", "2,406"}));
    EXPECT_EQ(table.rows[4], (ReportRow{"總數", "3", "1,265", "2,966.50"}));
    // STOCK does not drill down.
    doubleClick(form, 1, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The purchase report loads first, then the socket is closed so the sales request fails. The title
// still switches to the sales report, while the grid shrinks to one row and one column.
TEST_F(CompanyReportTest, LostConnectionShowsItsMessageAndAnEmptyGrid) {
    form.poButtonClick();
    ASSERT_GT(form.table().rowCount(), 1);
    connection->closeSocket();
    const QString shown = nextMessage([&] { form.soAmountButtonClick(); });
    EXPECT_TRUE(shown.contains("無法連線")) << shown.toStdString();
    EXPECT_EQ(form.table().rowCount(), 1);
    EXPECT_EQ(form.grid->grid().columns(), 1);
    EXPECT_EQ(form.windowTitle(), "出貨金額報表");
}

TEST_F(CompanyReportTest, ExportWritesTheXlsxFileAndNamesIt) {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable char array and not
    // a string literal.
    char pattern[] = "/tmp/quillo-report-export-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    // An existing stock.xlsx makes the export ask whether to replace it.
    std::ofstream(folder / "stock.xlsx") << "an earlier export";
    form.stockReportClick();
    // The chooser hands back a .xls name, while the file is written as stock.xlsx and no .xls file
    // appears.
    form.chooseExportFile = [&](QWidget *) { return QString::fromStdString((folder / "stock.xls").string()); };

    QString replace, done;
    // The scripts run in order: the replace question is answered with F4, then the final message
    // is read and dismissed with Escape.
    ModalScript replaceQuestion({readLabels(replace), ModalScript::pressKey(Qt::Key_F4)});
    ModalScript doneQuestion({readLabels(done), ModalScript::pressKey(Qt::Key_Escape)});
    form.exportActionExecute();
    EXPECT_TRUE(replace.contains("檔案存在, 取代它嗎?"));
    const QString written = QString::fromStdString((folder / "stock.xlsx").string());
    EXPECT_TRUE(done.contains("4資料已成功輸出到" + written + ", 開啟嗎?")) << done.toStdString();

    TZelboExcel sheet(written.toStdString());
    EXPECT_EQ(sheet.getCellText(1, 1), "貨品類別");
    EXPECT_EQ(sheet.getCellText(1, 5), "總數");
    // In the sheet the number carries no thousands separator: "1265" where the screen shows
    // "1,265".
    EXPECT_EQ(sheet.getCellText(3, 5), "1265");
    EXPECT_FALSE(std::filesystem::exists(folder / "stock.xls"));
    std::filesystem::remove_all(folder);
}

TEST_F(CompanyReportTest, PrintsWideGridsInLandscapeUnderTheRangeSubtitle) {
    // Holds what the preview showed: the page orientation, the three title lines and whether cell
    // lines are black.
    struct Printed {
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        std::array<QString, 3> title;
        bool blackLines = false;
    };
    // Arms a script that reads the print preview and closes it with Escape, runs `open`, and
    // returns what the script saw.
    const auto print = [](const std::function<void()> &open) {
        Printed printed;
        ModalScript script({[&](QWidget *modal) {
                                auto *preview = qobject_cast<TPrintPreviewForm *>(modal);
                                ASSERT_TRUE(preview);
                                printed.orientation = preview->document().paper().orientation;
                                printed.title = preview->titleBlock;
                                printed.blackLines = preview->blackCellLines;
                            },
                            ModalScript::pressKey(Qt::Key_Escape)});
        open();
        EXPECT_TRUE(script.ran());
        return printed;
    };
    const QString range = "由" + shortDate(day(20)) + "至" + shortDate(day(0));

    // 1 + 380 + 6 × 70 = 801 pixels wide, which prints landscape, while the 700-pixel stock grid
    // below stays portrait.
    form.soQuantityReportClick();  // 1 + 380 + 6 x 70 pixels
    const Printed quantities = print([&] { form.printActionExecute(); });
    EXPECT_EQ(quantities.orientation, QPageLayout::Landscape);
    EXPECT_EQ(quantities.title, (std::array<QString, 3>{"測試公司", "出貨數量報表", range}));
    EXPECT_TRUE(quantities.blackLines);

    form.stockReportClick();  // 700 pixels
    const Printed stock = print([&] { form.printActionExecute(); });
    EXPECT_EQ(stock.orientation, QPageLayout::Portrait);
    EXPECT_EQ(stock.title[2], range);

    // The detail window prints its title label, without cell lines.
    form.soAmountButtonClick();
    // The detail opens from the sales report's first data row, column 2. Its own print call runs
    // nested inside this script, and that nested script inspects the detail's preview.
    ModalScript detailScript({[&](QWidget *modal) {
                                  auto *detail = qobject_cast<TDetailReportForm *>(modal);
                                  ASSERT_TRUE(detail);
                                  const Printed printed = print([&] { detail->printActionExecute(); });
                                  EXPECT_FALSE(printed.blackLines);
                                  EXPECT_EQ(printed.title[2], detail->title->text());
                              },
                              ModalScript::pressKey(Qt::Key_Escape)});
    doubleClick(form, 1, 2);
    EXPECT_TRUE(detailScript.ran());
}

namespace {

// The texts after `key` on every line of the pages that holds it, in page
// order: a row's cells as they reach the paper, part after part.
std::vector<std::string> cellsAfter(const std::vector<std::string> &pages, const std::string &key) {
    // Each text after the key is split on whitespace. The line "貨品名稱 總店 分店" yields {"總店", "分店"},
    // and lines from later pages append after earlier ones.
    std::vector<std::string> cells;
    for (const std::string &page : pages) {
        std::istringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(key);
            if (at == std::string::npos) continue;
            std::istringstream words(line.substr(at + key.size()));
            for (std::string word; words >> word;) cells.push_back(word);
        }
    }
    return cells;
}

// A chain of 20 branches: 18 more, named as real shops are (4 to 7
// characters), each with a sale and a purchase.
class TwentyBranches : public CompanyReportTest {
protected:
    // n runs from 3 to 20, so the 18 new branches get the codes 'A' + 3 = 'D' through 'A' + 20 =
    // 'U'. Each branch gets a sale and a purchase numbered 100 + n, dated noon(4).
    TwentyBranches() {
        const char *names[] = {"北信義旗艦店", "台中公益店", "高雄夢時代店", "新竹巨城店", "士林夜市",
                               "板橋大遠百店", "桃園中壢店", "台北車站地下街", "嘉義文化店", "宜蘭羅東店",
                               "花蓮東大門店", "屏東民生店", "彰化員林店", "苗栗頭份店", "雲林斗六店",
                               "南投埔里店", "澎湖馬公店", "金門金城店"};
        const std::int32_t admin = server.adminOid();
        server.withDatabase([&](zelboDatabase &db) {
            for (int n = 3; n <= 20; ++n) {
                const std::int32_t branch = addBranch(db, names[n - 3], std::string(1, char('A' + n)));
                addSale(db, 100 + n, branch, noon(4), admin, false, {{n, oolong, 10.0}});
                addPurchase(db, 100 + n, supplier, branch, noon(4), false, {{8.0f, 100000 * n, greenTea}});
            }
        });
    }
};

}  // namespace

TEST_F(TwentyBranches, OnScreenTheNamesStayInViewAndTitlesAndTotalsFit) {
    // A normal window state at a fixed 1280 × 720, so column widths and scrolling depend only on
    // that size.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 720);
    form.show();
    StringGridView &grid = *form.grid;
    QHeaderView &header = *grid.horizontalHeader();
    QScrollBar &sideways = *grid.horizontalScrollBar();
    // Runs the purchase report, then the quantity report, through member-function pointers on the
    // same form.
    for (void (TReportForm::*run)() : {&TReportForm::poButtonClick, &TReportForm::soQuantityReportClick}) {
        (form.*run)();
        QApplication::processEvents();
        EXPECT_EQ(sideways.value(), 0) << "a report starts at its left edge";
        const StringGridModel &model = grid.grid();
        // At least 23 columns: ID, name, 20 branches and the total.
        ASSERT_GE(model.columns(), 23);
        for (int c = 2; c < model.columns(); ++c) {
            SCOPED_TRACE(model.cell(0, c).toStdString());
            // From column 2 on, each header is at least its size hint, and the total row's text is
            // narrower than its column.
            EXPECT_GE(header.sectionSize(c), header.sectionSizeHint(c)) << "the title is whole";
            EXPECT_LT(grid.fontMetrics().horizontalAdvance(model.cell(model.rows() - 1, c)), header.sectionSize(c))
                << "the total fits";
        }

        // Scrolled to the right end, the product names are still beside the numbers.
        sideways.setValue(sideways.maximum());
        QApplication::processEvents();
        ASSERT_GT(sideways.value(), 0) << "20 branches are wider than the screen";
        // The FrozenKeyColumns overlay keeps two columns. It shows the name column 1 at the grid's
        // width, hides column 2 and sits at the viewport's left edge.
        auto *keys = grid.findChild<FrozenKeyColumns *>();
        ASSERT_TRUE(keys && keys->isVisible());
        EXPECT_EQ(keys->kept(), 2);
        EXPECT_FALSE(keys->isColumnHidden(1));
        EXPECT_TRUE(keys->isColumnHidden(2));
        EXPECT_EQ(keys->geometry().left(), grid.viewport()->geometry().left());
        EXPECT_EQ(keys->columnWidth(1), header.sectionSize(1));
        const int lastColumn = model.columns() - 1;
        // The last column must lie wholly between the overlay's right edge and the viewport's
        // right edge.
        EXPECT_GE(grid.columnViewportPosition(lastColumn), keys->width()) << "the last column is right of the names";
        EXPECT_LE(grid.columnViewportPosition(lastColumn) + header.sectionSize(lastColumn), grid.viewport()->width());
    }
    // When QUILLO_SCREENSHOTS names a folder, the window is saved there as a PNG.
    if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the window to look at
        EXPECT_TRUE(form.grab().save(QString::fromUtf8(shots) + "/company-report-20-branches.png"));
    }

    // Scrolling down moves the names with their rows.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    auto *keys = grid.findChild<FrozenKeyColumns *>();
    // The overlay's vertical scroll bar follows the grid's, so each name stays level with its row.
    EXPECT_EQ(keys->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
    form.hide();
}

TEST_F(TwentyBranches, TheFirstReportOfANewWindowKeepsTheNamesAsWideAsLaterOnes) {
    // Two window sizes, each in a fresh form whose very first report is the purchase report.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 700)}) {
        SCOPED_TRACE(size.width());
        TReportForm fresh(nullptr);
        fresh.connection = connection.get();
        fresh.fromDate->setDate(day(20));
        fresh.toDate->setDate(day(0));
        fresh.setWindowState(Qt::WindowNoState);
        fresh.resize(size);
        fresh.show();
        QApplication::processEvents();
        // Lets pending events run, then checks that the overlay is visible with two kept columns
        // and that header section 1 matches the model's column width. It returns the overlay's
        // column 1 width, or 0 when there is no overlay.
        const auto namesWidth = [&] {
            QApplication::processEvents();
            auto *keys = fresh.grid->findChild<FrozenKeyColumns *>();
            EXPECT_TRUE(keys && keys->isVisible() && keys->kept() == 2);
            EXPECT_EQ(fresh.grid->horizontalHeader()->sectionSize(1), fresh.grid->grid().columnWidth(1));
            return keys ? keys->columnWidth(1) : 0;
        };
        fresh.poButtonClick();
        const int first = namesWidth();
        if (const char *shots = std::getenv("QUILLO_SCREENSHOTS"))  // the window to look at
            EXPECT_TRUE(
                fresh.grab().save(QString::fromUtf8(shots) + QString("/company-report-first-%1.png").arg(size.width())));
        fresh.soQuantityReportClick();
        fresh.poButtonClick();
        // After another report and the purchase report again, the names column is as wide as the
        // first time, and at least 380.
        EXPECT_EQ(first, namesWidth());
        EXPECT_GE(first, 380) << "the width the report gives its names";
    }
}

TEST_F(TwentyBranches, MatrixReachesThePaperWhole) {
    // The test is skipped when pdftotext cannot be run.
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    // The three matrix reports, each paired with the name of its PDF.
    const struct {
        void (TReportForm::*run)();
        const char *file;
    } reports[] = {{&TReportForm::soQuantityReportClick, "so_q.pdf"},
                   {&TReportForm::poButtonClick, "po_a.pdf"},
                   {&TReportForm::soAmountButtonClick, "so_a.pdf"}};
    for (const auto &report : reports) {
        SCOPED_TRACE(report.file);
        (form.*report.run)();
        const ReportTable &table = form.table();
        ASSERT_GE(table.rows[0].size(), 23u) << "ID, name, 20 branches and the total at least";
        // As printed, and laid out again when the employee picks A5.
        const QStringList pdfs = {folder.filePath(report.file), folder.filePath(QString("a5-") + report.file)};
        // Inside the preview, the document is written as it stands, then laid out again on A5
        // landscape and written a second time.
        ModalScript script({[&](QWidget *modal) {
                                auto *preview = qobject_cast<TPrintPreviewForm *>(modal);
                                ASSERT_TRUE(preview);
                                ASSERT_TRUE(writePdf(pdfs[0], preview->document()));
                                choosePaper(*preview, PaperA5, QPageLayout::Landscape);
                                ASSERT_TRUE(writePdf(pdfs[1], preview->document()));
                            },
                            ModalScript::pressKey(Qt::Key_Escape)});
        form.printActionExecute();
        ASSERT_TRUE(script.ran());

        for (const QString &pdf : pdfs) {
            SCOPED_TRACE(pdf.toStdString());
            if (const char *shots = std::getenv("QUILLO_SCREENSHOTS"))  // the pages to look at
                runTool({"pdftoppm", "-r", "80", "-png", pdf.toStdString(),
                         std::string(shots) + "/paper-matrix-" + QFileInfo(pdf).baseName().toStdString()});
            const std::vector<std::string> pages = pdfTextPages(pdf.toStdString());
            ASSERT_GT(pages.size(), 1u) << "too wide for one landscape page";
            for (std::size_t page = 0; page < pages.size(); ++page) {
                // Each page must carry the footer "第 n 頁 / 共 N 頁", with N the total page count.
                const std::string number =
                    "第 " + std::to_string(page + 1) + " 頁 / 共 " + std::to_string(pages.size()) + " 頁";
                EXPECT_NE(pages[page].find(number), std::string::npos) << "page " << page + 1 << " carries its number";
            }
            std::vector<std::string> titles;
            // The titles from column 2 on must come out of every page's 貨品名稱 line once and in
            // order, so no branch column is lost or repeated across pages.
            for (std::size_t c = 2; c < table.rows[0].size(); ++c) titles.push_back(table.rows[0][c]);
            EXPECT_EQ(cellsAfter(pages, "貨品名稱"), titles) << "every title once, in order, beside the name";
            for (int r = 1; r < table.rowCount(); ++r) {
                const ReportRow &row = table.rows[static_cast<std::size_t>(r)];
                std::vector<std::string> values;
                // Empty cells print no word, so they are left out of the expected values.
                for (std::size_t c = 2; c < row.size(); ++c)
                    if (!row[c].empty()) values.push_back(row[c]);
                EXPECT_EQ(cellsAfter(pages, row[1]), values) << row[1];
            }
        }
    }
}

namespace {

// Forty products whose names differ only in their end ("… #1" to "… #40"),
// each sold at a few of the 20 branches.
class FortyLookAlikes : public TwentyBranches {
protected:
    // Forty products differing only in their trailing "#n". Odd n are sold at mainShop and even n
    // at branchShop, dated noon(2).
    FortyLookAlikes() {
        const std::int32_t admin = server.adminOid();
        server.withDatabase([&](zelboDatabase &db) {
            for (int n = 1; n <= 40; ++n) {
                const std::int32_t product =
                    addProduct(db, "不鏽鋼六角螺絲（M8×25mm）鍍鋅 #" + std::to_string(n), "H" + std::to_string(100 + n),
                               "4719" + std::to_string(100 + n), 0, 1.25, {{mainShop, 500, 0}});
                addSale(db, 500 + n, n % 2 ? mainShop : branchShop, noon(2), admin, false, {{n, product, 1.25}});
            }
        });
    }
};

}  // namespace

// On every paper the preview accepts the matrix stays on the paper, readable,
// and tells every product apart (a name wrapped in its narrowed column keeps
// its end); on 60 x 80 mm, and 80 x 60, it takes no more than 20 times the
// pages of A4 landscape (the paper is 13 times smaller).
TEST_F(FortyLookAlikes, OnEveryPaperTheMatrixStaysOnThePaperReadableAndTellsEveryProductApart) {
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    form.soQuantityReportClick();
    // 50 x 50 mm takes hundreds of pages here; the grid's own tests print a smaller grid on it.
    std::vector<NarrowPaper> papers{{"A4-landscape", {}, {297, 210}}};
    for (NarrowPaper &paper : everyPaper())
        if (std::string(paper.name) != "50x50") papers.push_back(std::move(paper));
    int a4Pages = 0;
    for (const NarrowPaper &paper : papers) {
        SCOPED_TRACE(paper.name);
        const std::string pdf = folder.filePath(QString("matrix-%1.pdf").arg(paper.name)).toStdString();
        const PaperPrintout printout = printOnPaper([&] { form.printActionExecute(); }, paper, pdf, "matrix");
        // A suffix test: tag "#1" is not met by a word ending in "#11" or "#21", so each product
        // has to be told apart on its own.
        for (int n = 1; n <= 40; ++n) {
            const std::string tag = "#" + std::to_string(n);
            EXPECT_TRUE(std::any_of(printout.words.begin(), printout.words.end(), [&](const PdfWord &word) {
                return word.text.size() >= tag.size() &&
                       word.text.compare(word.text.size() - tag.size(), tag.size(), tag) == 0;
            })) << tag;
        }
        expectReadable(printout, 6);
        if (!paper.choose) a4Pages = printout.pages;
        // Only 60x80 and 80x60 are held to at most 20 times the A4 page count.
        if (std::string(paper.name) == "60x80" || std::string(paper.name) == "80x60") {
            EXPECT_LE(printout.pages, 20 * a4Pages);
        }
    }
}
