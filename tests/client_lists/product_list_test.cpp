// The product list against a real server: searching, paging, the picker and
// deleting several rows.
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/paper_sizes.h"
#include "client/shell/products/product_list_form.h"
#include "common/records/document_records.h"
#include "tests/client_lists/list_window_fixture.h"
#include "tests/print/page_ops.h"
#include "tests/print/narrow_papers.h"
#include "tests/print/paper_choice.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Each test gets one stored branch and one stationery category, plus a product list form on the
// fixture's connection.
class ProductList : public ListWindowTest {
protected:
    // The base SetUp runs first; the store and connection used below come from ListWindowTest.
    void SetUp() override {
        ListWindowTest::SetUp();
        Branch north;
        north.name = "北倉";
        branch = store(north);
        ProductCategory stationery;
        stationery.name = "文具";
        category = store(stationery);
        list = std::make_unique<TProductListForm>(nullptr);
        list->setConnection(connection.get());
        // The category combo gets only the one stored category, paired with its name.
        list->setCategories({category}, {"文具"});
    }
    // The form is destroyed before the base TearDown, since it holds a raw pointer to the base's
    // connection.
    void TearDown() override {
        list.reset();
        ListWindowTest::TearDown();
    }

    // Stores a product in the fixture's category, with one branch entry for the fixture's branch
    // and zero in both its figures. Returns the oid that store gives back.
    std::int32_t addProduct(const std::string &code, const std::string &name, const std::string &barcode) {
        Product product;
        product.id = code;
        product.name = name;
        product.barcode = barcode;
        product.category = category;
        product.branchInfos = {{branch, 0, 0}};
        return store(product);
    }

    // Products P100, P101, ... named 貨品100, ..., barcodes B100, ...
    std::vector<std::int32_t> addNumberedProducts(int count) {
        // For example, addNumberedProducts(61) stores P100 to P160, and oids[60] is P160's oid.
        std::vector<std::int32_t> oids;
        for (int i = 0; i < count; ++i) {
            const std::string number = std::to_string(100 + i);
            oids.push_back(addProduct("P" + number, "貨品" + number, "B" + number));
        }
        return oids;
    }

    // Row 0 of the grid model is the header, so an empty list gives 0.
    int dataRows() const { return list->grid->grid().rows() - 1; }
    // Row numbers count the header as row 0; the first data row is 1.
    QString cell(int row, int column) const { return list->grid->grid().cell(row, column); }

    std::unique_ptr<TProductListForm> list;
    std::int32_t branch = 0;
    std::int32_t category = 0;
};

} // namespace

TEST_F(ProductList, SearchesWithQuotesAndChineseTextAndByCategory) {
    addProduct("A1", "O'BRIEN 筆", "B1");
    addProduct("A2", "鉛筆", "B2");
    addProduct("A3", "尺", "B3");
    list->refreshList();
    EXPECT_EQ(dataRows(), 3);
    EXPECT_EQ(list->totalRecord->text(), "總數: 3");

    // The apostrophe must reach the server as part of the search text; exactly one product
    // matches.
    list->name->setText("O'BRIEN");
    QTest::keyClick(list->name, Qt::Key_Return);
    ASSERT_EQ(dataRows(), 1);
    EXPECT_EQ(cell(1, 3), "O'BRIEN 筆");
    EXPECT_EQ(list->name->text(), "") << "a selection on one page empties the search texts";

    // 筆 is in "O'BRIEN 筆" and in "鉛筆" but not in "尺", hence 2 rows.
    list->name->setText("筆");
    list->searchKeyPress();
    EXPECT_EQ(dataRows(), 2);

    // Changing the combo runs a new search by itself; no key press is needed.
    list->display->setCurrentIndex(1);
    EXPECT_EQ(dataRows(), 0) << "no product is in stock";
    EXPECT_EQ(list->displayRecord->text(), "顯示: 0-0") << "no row shown, none counted";
    list->display->setCurrentIndex(0);
    // All three come back, so the earlier name text no longer narrows the search.
    list->category->setCurrentIndex(1);
    EXPECT_EQ(dataRows(), 3);
}

TEST_F(ProductList, PagesOverSixtyProductsAndTakesASingleMatchWithoutThePicker) {
    const std::vector<std::int32_t> oids = addNumberedProducts(61);
    list->refreshList();
    // 61 products at 25 rows a page: 1-25, 26-50, 51-61.
    EXPECT_EQ(dataRows(), 25);
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-25");
    EXPECT_FALSE(list->previousButton->isEnabled());
    // Two clicks skip 50 rows, leaving 11 (51-61) on the last page, where next is disabled.
    list->nextButtonClick();
    list->nextButtonClick();
    EXPECT_EQ(list->displayRecord->text(), "顯示: 51-61");
    EXPECT_FALSE(list->nextButton->isEnabled());
    EXPECT_EQ(list->rowsPerPage, 25);
    list->previousButtonClick();
    EXPECT_EQ(list->displayRecord->text(), "顯示: 26-50");

    // In picker mode a code that matches one product returns its row at once without showing the
    // form. Element 0 of that row is the oid.
    list->setPickerMode(true);
    const auto single = list->pickByCode("P160");
    ASSERT_TRUE(single);
    EXPECT_EQ((*single)[0].toInt(), oids[60]);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ProductList, PrintoutOnAnotherPaperKeepsEveryProductOnceInsideThePaper) {
    addNumberedProducts(61);
    const struct {
        const char *name;
        int paper;
        QPageLayout::Orientation orientation;
    } papers[] = {{"A5", PaperA5, QPageLayout::Portrait},
                  {"A5 landscape", PaperA5, QPageLayout::Landscape},
                  {"A4 landscape", PaperA4, QPageLayout::Landscape}};
    for (const auto &paper : papers) {
        SCOPED_TRACE(paper.name);
        // The script's first step acts on the preview that printButtonClick opens; Escape then
        // closes it, and ran() confirms the steps ran.
        ModalScript script({[&](QWidget *modal) {
                                auto &preview = *qobject_cast<TPrintPreviewForm *>(modal);
                                choosePaper(preview, paper.paper, paper.orientation);
                                const PageDocument &pages = preview.document();
                                // Each of 貨品100 to 貨品160 must appear exactly once across the
                                // pages, neither lost nor repeated at a page break.
                                for (int i = 0; i < 61; ++i)
                                    EXPECT_EQ(timesPrinted(pages, QString("貨品%1").arg(100 + i)), 1) << 100 + i;
                                // No drawn rectangle may lie off the paper; 5 mm, converted to
                                // pixels, is passed as the allowance.
                                EXPECT_EQ(rectsOffPaper(pages, millimetresToPixels(5)), 0);
                                EXPECT_TRUE(pages.pagesNumbered());
                                EXPECT_EQ(preview.statusText(0), QString("總 %1 頁").arg(pages.pageCount()));
                            },
                            ModalScript::pressKey(Qt::Key_Escape)});
        list->printButtonClick();
        ASSERT_TRUE(script.ran());
    }
}

// Names as long as hardware shops give them, and a stock worth 10^10: on
// every paper the preview accepts (A6, 60 x 80 mm and smaller, short wide
// ones, landscape sizes typed in) the list's columns are wider than the
// paper. Each page is the size chosen, every word stays on it and readable,
// every code is printed.
TEST_F(ProductList, OnEveryPaperEveryWordStaysOnThePaperReadableAndEveryCodeIsPrinted) {
    // The test is skipped, not failed, when pdftotext is not installed.
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Forty long names with full-width brackets and a multiplication sign; codes P101 to P140,
    // barcodes 47100101 to 47100140.
    for (int i = 1; i <= 40; ++i)
        addProduct("P" + std::to_string(100 + i), "不鏽鋼六角螺絲（M8×25mm）鍍鋅 #" + std::to_string(i),
                   "47100" + std::to_string(100 + i));
    Product rich;
    rich.id = "P999";
    rich.name = "金條";
    rich.barcode = "47100999";
    rich.category = category;
    // Cost and quantity of 100000 each make the 10^10 stock value named above, the widest figure
    // in the list.
    rich.averageCost = 100000;
    rich.purchaseCost = 100000;
    rich.quantity = 100000;
    rich.branchInfos = {{branch, 100000, 0}};
    store(rich);
    // QTemporaryDir removes the folder and its PDFs when the test ends.
    QTemporaryDir folder;
    for (const NarrowPaper &paper : everyPaper()) {
        SCOPED_TRACE(paper.name);
        // One PDF per paper, named after it.
        const std::string pdf = folder.filePath(QString("products-%1.pdf").arg(paper.name)).toStdString();
        const PaperPrintout printout = printOnPaper([&] { list->printButtonClick(); }, paper, pdf, "products");
        for (int i = 1; i <= 40; ++i) {
            const std::string code = "P" + std::to_string(100 + i);
            // Each code must appear at least once in the printout's words.
            EXPECT_GE(timesWord(printout, code), 1) << code;
        }
        EXPECT_GE(timesWord(printout, "P999"), 1);
        EXPECT_GE(timesWord(printout, "總成本"), 1);
        // 5.5 is the threshold handed to expectReadable for every word.
        expectReadable(printout, 5.5);
    }
}

TEST_F(ProductList, PickerReturnsTheChosenRow) {
    addProduct("P1", "甲", "B1");
    const std::int32_t second = addProduct("P2", "乙", "B2");
    list->setPickerMode(true);
    // "P" matches both products, so the picker is shown. The script selects the row whose name
    // (column 3) is 乙, and Return takes it.
    ModalScript choose({[](QWidget *window) {
                            // In picker mode the modal shown is the list form itself, hence the
                            // cast.
                            auto *form = static_cast<TProductListForm *>(window);
                            const StringGridModel &rows = form->grid->grid();
                            for (int row = 1; row < rows.rows(); ++row)
                                if (rows.cell(row, 3) == "乙") form->grid->selectGridRow(row);
                        },
                        ModalScript::pressKey(Qt::Key_Return)});
    const auto picked = list->pickByCode("P");
    EXPECT_TRUE(choose.ran());
    ASSERT_TRUE(picked);
    EXPECT_EQ((*picked)[0].toInt(), second);
}

TEST_F(ProductList, DeletingSeveralRowsReportsTheRefusedOneAndRefreshesOnce) {
    addProduct("P1", "甲", "B1");
    const std::int32_t kept = addProduct("P2", "乙", "B2");
    addProduct("P3", "丙", "B3");
    // A stock record for P2 makes the server refuse its deletion; the refusal names it by its
    // barcode, B2.
    Stock adjustment;
    adjustment.product = kept;
    adjustment.branch = branch;
    adjustment.quantity = 1;
    store(adjustment);
    list->refreshList();
    // One Y answers the single confirmation for all three rows, and one message carries the
    // refusal.
    list->grid->selectAll();
    QString refusal;
    ModalScript yes({ModalScript::pressKey(Qt::Key_Y)});
    ModalScript message({readMessage(refusal)});
    list->deleteActionExecute();
    EXPECT_EQ(refusal, "無法刪除編號 'B2'");
    ASSERT_EQ(dataRows(), 1);
    // Only the refused product is left; column 0 holds its oid.
    EXPECT_EQ(cell(1, 0).toInt(), kept);
}

TEST_F(ProductList, LostListReplyShowsTheConnectionMessageAndAnEmptyList) {
    addProduct("P1", "甲", "B1");
    list->refreshList();
    ASSERT_EQ(dataRows(), 1);
    // With the server stopped, the search reply is lost.
    server->stop();
    QString lost;
    {
        ModalScript message({readMessage(lost)});
        list->searchButtonClick();
    }
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(dataRows(), 0);
    // A lost reply empties the grid and the total instead of keeping the old rows.
    EXPECT_EQ(list->totalRecord->text(), "總數: 0");
    ModalScript print({readMessage(lost)});
    list->printButtonClick();
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
}

TEST_F(ProductList, APickerPointedAtAnotherWarehouseStartsAtItsFirstPage) {
    addNumberedProducts(60);
    // Each case pages to 26-50 under `from`, then switches to `to`. Any change of warehouse must
    // restart at page one; the same warehouse keeps its page.
    struct Case {
        const char *what;
        std::int32_t from;
        std::int32_t to;
        const char *shown;
    };
    // A negative warehouse is the purchase order's picker: purchase prices.
    const Case cases[] = {
        {"all warehouses to one", 0, branch, "顯示: 1-25"},
        {"a warehouse to its purchase prices", branch, -branch, "顯示: 1-25"},
        {"a warehouse back to all", branch, 0, "顯示: 1-25"},
        {"the same warehouse again", branch, branch, "顯示: 26-50"},
    };
    list->setPickerMode(true);
    for (const Case &c : cases) {
        list->setBranchParameter(c.from);
        list->refresh();
        list->nextButtonClick();
        ASSERT_EQ(list->displayRecord->text(), "顯示: 26-50") << c.what;
        list->setBranchParameter(c.to);
        list->refresh();
        EXPECT_EQ(list->displayRecord->text(), c.shown) << c.what;
    }
}

TEST_F(ProductList, CostsAndQuantitiesAreRightAligned) {
    addProduct("P1", "甲", "B1");
    list->refreshList();
    const StringGridModel &rows = list->grid->grid();
    for (int column = 0; column < rows.columns(); ++column) {
        // The alignment is read from header row 0: columns 4 and up are right-aligned, 0 to 3 are
        // not.
        const auto alignment = rows.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(bool(alignment & Qt::AlignRight), column >= 4) << column;
    }
}

TEST_F(ProductList, ALongNameTakesTheRoomLeftOnScreenAndPaperKeepsItsWidth) {
    const QString longName = "特級阿里山高山烏龍茶禮盒裝附贈精美茶具組合及保溫提袋一個";
    addProduct("A001", longName.toStdString(), "4710001");
    // The window state is cleared so the resize below sets its size.
    list->setWindowState(Qt::WindowNoState);
    list->resize(1200, 600);
    list->show();
    list->searchButtonClick();
    const StringGridView &grid = *list->grid;
    const int nameColumn = 3;
    ASSERT_EQ(cell(1, nameColumn), longName);
    // The name column's section is wider than the long name in the grid's font, so the whole name
    // shows.
    EXPECT_GT(grid.horizontalHeader()->sectionSize(nameColumn), grid.fontMetrics().horizontalAdvance(longName));
    // The header's total length fits the viewport, so no horizontal scrolling is needed.
    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width()) << "no column pushed out of view";
    // The model's width for the name column stays 280 whatever width the screen section gets.
    EXPECT_EQ(grid.grid().columnWidth(nameColumn), 280) << "the printed width";
    list->hide();
}

// A stock worth more than ten thousand million at 1280 pixels: the figure
// columns widen to their widest figure, the name gives way, and every column
// stays in view.
TEST_F(ProductList, TheWidestStockValueShowsWholeAt1280Pixels) {
    Product product;
    product.id = "A001";
    product.name = "茶葉";
    product.category = category;
    product.purchaseCost = 1234567.875f;
    product.averageCost = 12345.8081585;
    product.quantity = 1000000;
    product.branchInfos = {{branch, 0, 1000000}};
    store(product);
    list->setWindowState(Qt::WindowNoState);
    list->resize(1280, 720);
    list->show();
    list->searchButtonClick();
    const StringGridView &grid = *list->grid;
    // 12345.8081585 × 1000000 = 12,345,808,158.5, shown with thousands separators and two
    // decimals.
    ASSERT_EQ(cell(1, 6), "12,345,808,158.50");
    // Columns 4, 5 and 6 are each wider than their figure's pixel width.
    for (int column : {4, 5, 6})
        EXPECT_GT(grid.horizontalHeader()->sectionSize(column), grid.fontMetrics().horizontalAdvance(cell(1, column)))
            << cell(1, column).toStdString();
    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width()) << "no column pushed out of view";
    // The window is saved as a PNG only when this environment variable names a folder.
    if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the window to look at
        EXPECT_TRUE(list->grab().save(QString::fromUtf8(shots) + "/product-list-widest.png"));
    }
    list->hide();
}
