// The product dialog through the list's flows against a real server, as a
// clerk of one branch who may add and change products: the minimum stocks
// (a value still being typed included), the cost, the refusals, stepping
// across a page boundary, the import and its right, a damaged file being
// read.
#include "client/shell/modules/file_read_wait_box.h"
#include "client/shell/modules/module_rules.h"
#include "client/shell/productlogic/product_requests.h"
#include "client/shell/products/product_form.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/spreadsheet/isolated_read.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "client/shell/state/client_state.h"
#include "tests/client_lists/list_window_fixture.h"
#include "tests/items/temp_folder.h"
#include "tests/print/page_ops.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>

namespace {

using SheetRows = std::vector<std::vector<std::string>>;

// Rows from sheet row 2 on, a title row above them.
void writeSheet(const std::string &file, const SheetRows &rows) {
    // A fresh book is built on every call, so each write of the same path carries only the rows
    // given; titles fill row 1 in columns 1 to 9.
    TZelboExcel book;
    const std::vector<std::string> titles = {"類別", "編號", "條碼", "名稱", "摘要一", "摘要二", "入貨成本", "北倉", "南倉"};
    for (std::size_t c = 0; c < titles.size(); ++c) book.setCellValue(int(c) + 1, 1, titles[c]);
    // Cell (c, r) of the rows lands in column c+1 of sheet row r+2, so rows[0][3] is the name in
    // sheet row 2, the numbering that import messages use as 第2行.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) book.setCellValue(int(c) + 1, int(r) + 2, rows[r][c]);
    // A failed save fails the test but, as a fatal assertion inside a void helper, only returns
    // from here; the calling test goes on to import.
    ASSERT_TRUE(book.saveAs(file));
}

// Five good products, in sheet rows 2 to 6.
SheetRows fiveProducts() {
    SheetRows rows;
    // With i from 2 to 6 the ids, barcodes and names carry the sheet row they sit in (A2, 471002,
    // 貨品2 in row 2), and the two warehouse stocks 1 and 2 add up to the quantity 3 that the
    // reimport test expects.
    for (int i = 2; i <= 6; ++i)
        rows.push_back({"文具", "A" + std::to_string(i), "47100" + std::to_string(i), "貨品" + std::to_string(i), "", "",
                        "2.5", "1", "2"});
    return rows;
}

// Log in, products (use); products (insert); products (update).
constexpr std::int32_t clerkUse = 0b10001;
// Only the insert rights vary between logins, through loginAsClerk's parameter; use and update
// rights stay fixed for every clerk made here.
constexpr std::int32_t clerkInsert = 0b1000;
constexpr std::int32_t clerkUpdate = 0b1;

// Each test starts with two stored branches, one category 文具 and the product list of a clerk
// holding clerkInsert, logged in over the server of ListWindowTest.
class ProductDialog : public ListWindowTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because store and server are used below; branches and the
        // category must exist before loginAsClerk, which reads branches[0] and category.
        ListWindowTest::SetUp();
        for (const char *name : {"北倉", "南倉"}) {
            Branch branch;
            branch.name = name;
            branches.push_back(store(branch));
        }
        ProductCategory stationery;
        stationery.name = "文具";
        category = store(stationery);
        loginAsClerk(clerkInsert);
    }
    void TearDown() override {
        // The list is destroyed before the base teardown, since it holds the raw connection
        // pointer handed to it in loginAsClerk.
        list.reset();
        ListWindowTest::TearDown();
    }

    // A clerk of the first branch with the given insert rights, and the
    // product list as the main window makes it for that clerk.
    void loginAsClerk(std::int32_t insertRights) {
        Employee clerk;
        // The id carries the rights, so a second login in one test gets its own employee:
        // clerkInsert gives CLERK8, and 0b1 gives CLERK1.
        clerk.id = "CLERK" + std::to_string(insertRights);
        clerk.name = "陳小明";
        clerk.branch = branches[0];
        clerk.permission = clerkUse;
        clerk.insertPermission = insertRights;
        clerk.updatePermission = clerkUpdate;
        clerk.oid = server->addEmployee(clerk, "PW");
        connection = server->login(clerk.id, "PW");
        clientState().currentEmployee = clerk;
        // Assigning a new list destroys any earlier one, so after a second login the tests see
        // only the list built for the new clerk.
        list = std::make_unique<TProductListForm>(nullptr);
        // Each control named by productListRights is enabled or disabled before the list is used,
        // through the ProductListWindow base that owns enableControl.
        for (const ControlRight &right : productListRights(clerk))
            static_cast<ProductListWindow &>(*list).enableControl(QString::fromStdString(right.control), right.enabled);
        list->setConnection(connection.get());
        // The list knows only the categories handed to it here; tests replace this pair to play a
        // list that is out of date with the server.
        list->setCategories({category}, {"文具"});
    }

    std::int32_t storeProduct(const std::string &name, const std::string &barcode, std::int32_t bound) {
        Product product;
        product.name = name;
        product.barcode = barcode;
        product.category = category;
        // Both branches start with stock 0 and the same minimum stock, the bound field that later
        // tests read back.
        product.branchInfos = {{branches[0], 0, bound}, {branches[1], 0, bound}};
        return store(product);
    }

    std::vector<Product> storedProducts() {
        std::vector<Product> products;
        server->withDatabase([&](zelboDatabase &db) {
            // Oids 1 to 199 are probed and only those that loadRecord yields as a Product are
            // kept, so a product stored at oid 200 or above would not be counted.
            for (std::int32_t oid = 1; oid < 200; ++oid)
                if (auto product = loadRecord<Product>(db, oid)) products.push_back(*product);
        });
        return products;
    }

    QString import(const std::string &file) {
        QString text;
        // The script is set up before the import so it reads the message box the import shows;
        // when no message appears, the returned text stays empty.
        ModalScript message({readMessage(text)});
        list->importFile(QString::fromStdString(file));
        return text;
    }

    std::unique_ptr<TProductListForm> list;
    // branches[0] is the clerk's own branch; both entries are oids returned by store.
    std::vector<std::int32_t> branches;
    std::int32_t category = 0;
};

// The new-product dialog filled in with the cost given.
ModalScript::Step fillNewProduct(const QString &cost, const QString &barcode = {}) {
    // The lambda captures by value because the step runs later, once the dialog is shown, after
    // this function has returned.
    return [=](QWidget *window) {
        auto *form = static_cast<TProductForm *>(window);
        form->category->setCurrentIndex(0);
        form->name->setText("新貨");
        form->barcode->setText(barcode);
        form->purchaseCost->setText(cost);
    };
}

} // namespace

TEST_F(ProductDialog, MinimumStocksAreFilledAtOnceAndCheckedBeforeTheInsert) {
    QString refusal;
    ModalScript dialog({[](QWidget *window) {
        auto *form = static_cast<TProductForm *>(window);
        form->category->setCurrentIndex(0);
        form->name->setText(" 新貨 ");
        // Row 1, column 3 is the second branch's minimum stock; the letter x there makes the first
        // save below refuse with 最低存量錯誤.
        form->grid->item(1, 3)->setText("x");
        form->saveActionExecute();  // refused: the message below
        form->gridMouseDown(3);     // answered below
        form->saveActionExecute();
    }});
    ModalScript message({readMessage(refusal)});
    // Typing 7 and pressing F4 in the prompt opened by gridMouseDown(3) sets both branch minimums
    // to 7, the bad x included, which lets the second save through.
    ModalScript answer({ModalScript::typeText("7"), ModalScript::pressKey(Qt::Key_F4)});
    list->insertActionExecute();
    EXPECT_FALSE(dialog.leftOpen());
    EXPECT_EQ(refusal, "最低存量錯誤.");
    const std::vector<Product> products = storedProducts();
    ASSERT_EQ(products.size(), 1u);
    // The name typed with a space on each side is stored trimmed.
    EXPECT_EQ(products[0].name, "新貨");
    EXPECT_EQ(products[0].category, category);
    ASSERT_EQ(products[0].branchInfos.size(), 2u);
    EXPECT_EQ(products[0].branchInfos[0].bound, 7);
    EXPECT_EQ(products[0].branchInfos[1].bound, 7);
    // The grid counts its title row, so two rows mean one product, as three rows mean two in the
    // import test.
    EXPECT_EQ(list->grid->grid().rows(), 2) << "the list shows the new product";
}

TEST_F(ProductDialog, PreviousRowOnTheFirstRowOpensTheLastRowOfThePreviousPage) {
    // Thirty products fill two pages of 25, so the second page shows only 26 to 30.
    for (int i = 0; i < 30; ++i) {
        Product product;
        product.id = "P" + std::to_string(100 + i);
        product.name = "N" + std::to_string(100 + i);
        product.category = category;
        product.branchInfos = {{branches[0], 0, 0}, {branches[1], 0, 0}};
        store(product);
    }
    list->refreshList();
    list->nextButtonClick();
    ASSERT_EQ(list->displayRecord->text(), "顯示: 26-30");
    QString firstShown;
    QString secondShown;
    ModalScript first({[&](QWidget *window) {
        auto *form = static_cast<TProductForm *>(window);
        firstShown = form->name->text();
        EXPECT_TRUE(form->previousButton->isVisibleTo(form));
        form->prevActionExecute();
    }});
    ModalScript second({[&](QWidget *window) {
        secondShown = static_cast<TProductForm *>(window)->name->text();
        static_cast<TProductForm *>(window)->cancelActionExecute();
    }});
    // Grid row 1 is the first product row under the titles, here N125, the first product on the
    // second page.
    list->grid->selectGridRow(1);
    list->updateActionExecute();
    // Stepping back from N125 opens N124 and moves the list back to its first page, as the last
    // assertion checks.
    EXPECT_EQ(firstShown, "N125");
    EXPECT_EQ(secondShown, "N124");
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-25");
}

TEST_F(ProductDialog, ImportStoresNothingFromABadSheetAndAddsNewCategories) {
    TempFolder folder;
    const std::string file = (folder.path() / "products.xlsx").string();
    // The second sheet row lacks a name, so the first import must store neither row, the good one
    // in sheet row 2 included.
    SheetRows rows = {{"文具", "A1", "4710001", "原子筆", "", "", "2.5", "10", "0"},
                      {"玩具", "A2", "4710002", "", "", "", "1", "0", "3"}};
    writeSheet(file, rows);
    QString text = import(file);
    EXPECT_TRUE(text.contains("第3行: 沒有名稱")) << text.toStdString();
    EXPECT_TRUE(storedProducts().empty());

    // With a name in place the same file imports both rows and adds the new category 玩具.
    rows[1][3] = "積木";
    writeSheet(file, rows);
    text = import(file);
    EXPECT_EQ(text, QString::fromStdString("2資料已成功由" + file + "輸入."));
    EXPECT_EQ(storedProducts().size(), 2u);
    // The category box has three entries with 玩具 at index 2, while categoryOids holds two oids.
    ASSERT_EQ(list->category->count(), 3);
    EXPECT_EQ(list->category->itemText(2), "玩具");
    EXPECT_EQ(list->categoryOids.size(), 2u);
    EXPECT_EQ(list->grid->grid().rows(), 3);
}

// Counts the paint events of one widget.
class PaintCount : public QObject {
public:
    // The filter is installed on the given widget only, so paints of its child widgets are not
    // counted.
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++count;
        // Returning false lets each paint go through after it is counted.
        return false;
    }
};

// A damaged .xls keeps the reader going round in circles: meanwhile the list
// repaints as it is resized and keeps its timers, under the wait cursor,
// and then says in Chinese, naming the file once, that the file is damaged.
// Esc in the wait box stops such a read long before its deadline. Nothing
// is imported either way.
TEST_F(ProductDialog, ADamagedXlsKeepsTheListAliveAndEscStopsItsRead) {
    const std::string damaged = std::string(SPREADSHEET_FIXTURES) + "/damaged_loop.xls";
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QCoreApplication::processEvents();
    // With a box wait of one hour and a read deadline of 1.5 seconds, the read ends at its
    // deadline before the wait box could appear.
    useFileReadWaitBox(std::chrono::hours(1));  // the read ends at its deadline, before any box
    setFileReaderDeadline(std::chrono::milliseconds(1500));
    PaintCount paints(*list);
    int ticks = 0;
    bool waitCursor = false;
    QTimer resizing;
    resizing.setInterval(20);
    QObject::connect(&resizing, &QTimer::timeout, [&] {
        ++ticks;
        // Every 20 ms the width moves by one pixel, alternately down and up, so the list needs
        // repainting throughout the read.
        list->resize(list->width() + (ticks % 2 == 0 ? 1 : -1), list->height());
        // The wait cursor is recorded once seen in any tick, since it is gone again by the time
        // import returns.
        waitCursor = waitCursor || (QApplication::overrideCursor() &&
                                    QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    resizing.start();
    EXPECT_EQ(import(damaged), QString::fromStdString("無法開啟試算表檔案 " + damaged + ": 檔案已損壞, 無法讀取."));
    resizing.stop();
    // Ticks above one show that the event loop kept running while the damaged file was being read.
    EXPECT_GT(ticks, 1) << "the timers ran while the file was read";
    EXPECT_GT(paints.count, 1) << "the resized list was painted while the file was read";
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";

    // The wait box now appears at once and the read would run 30 seconds, so the Esc sent by the
    // script is what ends it.
    useFileReadWaitBox(std::chrono::milliseconds(0));
    setFileReaderDeadline(std::chrono::seconds(30));
    QString box, stopped;
    ModalScript waitBox({[&](QWidget *window) { box = window->objectName(); }, ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript message({readMessage(stopped)});
    list->importFile(QString::fromStdString(damaged));
    EXPECT_EQ(box, "fileReadWaitBox");
    EXPECT_EQ(stopped, QString::fromStdString("無法開啟試算表檔案 " + damaged + ": 已停止讀取."));
    EXPECT_TRUE(storedProducts().empty());
    setFileReadWait({});
}

TEST_F(ProductDialog, AMinimumStillBeingTypedIsCheckedWhenF2IsPressed) {
    struct Case {
        const char *typed;
        std::int32_t stored;  // the minimum stored afterwards
    };
    // x, 2O with a letter O, and an empty cell are each refused and leave the minimum at 5; only
    // 12 is stored.
    const Case cases[] = {{"x", 5}, {"2O", 5}, {"", 5}, {"12", 12}};
    const std::int32_t oid = storeProduct("鉛筆", "", 5);
    list->refreshList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QString refusal;
        ModalScript dialog({[&](QWidget *window) {
            auto *form = static_cast<TProductForm *>(window);
            form->grid->setCurrentCell(0, 3);
            // The cell is opened for editing so the typed value sits in the editor, not yet
            // committed to the item, when F2 is pressed.
            form->grid->editItem(form->grid->item(0, 3));
            auto *editor = qobject_cast<QLineEdit *>(form->grid->indexWidget(form->grid->currentIndex()));
            ASSERT_NE(editor, nullptr) << "the cell is being typed into";
            editor->setFocus();
            editor->selectAll();
            ModalScript::pressKey(Qt::Key_Delete)(form);
            ModalScript::typeText(c.typed)(form);
            ASSERT_EQ(editor->text(), c.typed);
            ModalScript::pressKey(Qt::Key_F2)(form);
            // A refused value would leave the dialog open; leaveUnsaved closes it without saving
            // so the next case starts clean.
            if (!refusal.isEmpty()) leaveUnsaved()(form);
        }});
        ModalScript message({readMessage(refusal)});
        list->grid->selectGridRow(1);
        list->updateActionExecute();
        EXPECT_FALSE(dialog.leftOpen());
        // A refusal is expected exactly for the cases that keep the stored 5, that is the first
        // three.
        EXPECT_EQ(refusal, c.stored == 5 ? "最低存量錯誤." : "");
        const Product product = stored<Product>(oid);
        ASSERT_EQ(product.branchInfos.size(), 2u);
        EXPECT_EQ(product.branchInfos[0].bound, c.stored);
    }
}

TEST_F(ProductDialog, TheCostIsCheckedBeforeAnythingIsSent) {
    struct Case {
        const char *cost;
        const char *refusal;  // "" when stored
    };
    // Thousands separators are accepted: 9,999,999 is stored, while 9,999,999.99 and 10000000 are
    // out of range.
    const Case cases[] = {{"", "入貨成本錯誤."},
                          {"abc", "入貨成本錯誤."},
                          {"10000000", "數量或金額超出範圍."},
                          {"9,999,999.99", "數量或金額超出範圍."},
                          {"9,999,999", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cost);
        QString refusal;
        ModalScript dialog({fillNewProduct(c.cost), [&](QWidget *window) {
                                static_cast<TProductForm *>(window)->saveActionExecute();
                                if (!refusal.isEmpty()) leaveUnsaved()(window);
                            }});
        ModalScript message({readMessage(refusal)});
        list->insertActionExecute();
        EXPECT_EQ(refusal, c.refusal);
    }
    // Only the last case is stored, so exactly one product with the cost 9999999 remains.
    const std::vector<Product> products = storedProducts();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_FLOAT_EQ(products[0].purchaseCost, 9999999.0f);
}

TEST_F(ProductDialog, ARefusedInsertNamesOnlyACauseTheClientHasSeen) {
    storeProduct("鉛筆", "4710001", 0);
    struct Case {
        const char *what;
        std::function<void()> before;
        const char *barcode;
        const char *refusal;
    };
    const Case cases[] = {
        {"the barcode is stored", nullptr, "4710001", "無法加入, 條碼不可以相同."},
        {"the category went meanwhile", [&] { list->setCategories({9999}, {"舊類別"}); }, "4710002", "無法加入."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        QString refusal;
        ModalScript dialog({fillNewProduct("1", c.barcode), ModalScript::pressKey(Qt::Key_F2)});
        ModalScript message({readMessage(refusal)});
        // After either refusal the dialog is shown again; leaveUnsaved closes it, and again.ran()
        // checks that it came back.
        ModalScript again({leaveUnsaved()});
        list->insertActionExecute();
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_TRUE(again.ran()) << "the dialog comes back with what was typed";
    }
    // Neither case stored anything, so only the pencil stored at the start remains.
    EXPECT_EQ(storedProducts().size(), 1u);
}

TEST_F(ProductDialog, ABadCellAnywhereInTheSheetStoresNothing) {
    struct Case {
        int row;  // sheet row
        int column;
        const char *value;
        const char *reason;
    };
    const Case cases[] = {
        {2, 4, "Nescafé", "第2行: 「名稱」有無法傳送的字元"},
        {4, 5, "™", "第4行: 「摘要一」有無法傳送的字元"},
        {4, 1, "嘅", "第4行: 「類別」有無法傳送的字元"},
        {6, 4, "铅筆", "第6行: 「名稱」有無法傳送的字元"},
        {6, 7, "10000000", "第6行: 入貨成本 數量或金額超出範圍."},
    };
    TempFolder folder;
    const std::string file = (folder.path() / "products.xlsx").string();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        SheetRows rows = fiveProducts();
        // The sheet row and 1-based column index into a fresh set of five rows; {6, 7} becomes
        // rows[4][6], the cost of the last product.
        rows[std::size_t(c.row - 2)][std::size_t(c.column - 1)] = c.value;
        writeSheet(file, rows);
        const QString text = import(file);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
        EXPECT_TRUE(text.contains("沒有匯入任何貨品")) << text.toStdString();
        // One bad cell in any row, first or last, stops the whole import, the four good rows
        // included.
        EXPECT_TRUE(storedProducts().empty());
    }
}

TEST_F(ProductDialog, AnImportStoppedPartWayIsShownAndAReimportStoresOnlyTheRest) {
    // Another employee made the category 玩具 after this list was filled: the
    // import's attempt to make it again is refused at row 4.
    ProductCategory toys;
    toys.name = "玩具";
    const std::int32_t toysOid = store(toys);
    SheetRows rows = fiveProducts();
    // rows[2] is sheet row 4, the third product, now in the category the list does not know of.
    rows[2][0] = "玩具";
    TempFolder folder;
    const std::string file = (folder.path() / "products.xlsx").string();
    writeSheet(file, rows);

    EXPECT_EQ(import(file), "第4行不能加入類別玩具, 匯入到這行停止了.\n已加入 2 項貨品 (第4行之前), 之後的 2 行沒有匯入.");
    // Column 3 of the list holds the names; only the two rows before sheet row 4 were stored.
    EXPECT_EQ(gridColumn(*list, 3), (QStringList{"貨品2", "貨品3"})) << "the list shows what was stored";

    list->setCategories({category, toysOid}, {"文具", "玩具"});
    // Once the list knows 玩具, the reimport skips the two stored rows and adds the remaining three.
    EXPECT_EQ(import(file), QString::fromStdString("3資料已成功由" + file + "輸入.\n已存在的 2 行沒有再加入: 第2, 3行."));
    const std::vector<Product> products = storedProducts();
    ASSERT_EQ(products.size(), 5u);
    // Each product's quantity is its two warehouse stocks, 1 plus 2; a skipped row adding its
    // stock again would raise it.
    for (const Product &product : products) EXPECT_EQ(product.quantity, 3) << product.name << ": stock counted once";
    // Five products plus the title row.
    EXPECT_EQ(list->grid->grid().rows(), 6);
}

TEST_F(ProductDialog, AClerkWithoutTheRightToAddProductsCannotImportThemNorSendThem) {
    loginAsClerk(0b1);  // purchase orders, not products
    // The list was rebuilt for CLERK1, whose rights disable adding products and with it the
    // import.
    EXPECT_FALSE(list->insertAction->isEnabled());
    EXPECT_FALSE(list->ImportButton->isEnabled()) << "匯入 follows 加入";
    TempFolder folder;
    const std::string file = (folder.path() / "products.xlsx").string();
    writeSheet(file, fiveProducts());
    ModalScript nothing({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    // The import is called directly, past the disabled button, and shows no dialog or message
    // within the script's wait.
    list->importFile(QString::fromStdString(file));
    EXPECT_FALSE(nothing.ran()) << "no dialog, no message";

    // The server refuses what the client would not offer.
    Product product;
    product.name = "走私貨";
    product.category = category;
    // The request goes to the server directly, so its refusal does not depend on the client's
    // buttons.
    EXPECT_EQ(insertProduct(*connection, product, {{branches[0], 5, 0}, {branches[1], 5, 0}}).status, Refused);
    EXPECT_TRUE(storedProducts().empty());
}

TEST_F(ProductDialog, TwentyBranchesGetTheHeightTheScreenHas) {
    // These eighteen branches and the two from SetUp make the 20 grid rows checked below.
    for (const char *name : {"北信義旗艦店", "台中公益店", "高雄夢時代店", "新竹巨城店", "士林夜市", "板橋大遠百店",
                             "桃園中壢店", "台北車站地下街", "嘉義文化店", "宜蘭羅東店", "花蓮東大門店", "屏東民生店",
                             "彰化員林店", "苗栗頭份店", "雲林斗六店", "南投埔里店", "澎湖馬公店", "金門金城店"}) {
        Branch branch;
        branch.name = name;
        store(branch);
    }
    int rows = 0, shownRows = 0, dialogHeight = 0, room = 0;
    ModalScript dialog({[&](QWidget *window) {
                            auto *form = static_cast<TProductForm *>(window);
                            QTableWidget &grid = *form->grid;
                            rows = grid.rowCount();
                            for (int row = 0; row < rows; ++row)
                                if (grid.viewport()->rect().contains(grid.visualItemRect(grid.item(row, 1))))
                                    ++shownRows;
                            dialogHeight = form->frameGeometry().height();
                            room = form->screen()->availableGeometry().height();
                            if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the dialog to look at
                                EXPECT_TRUE(
                                    form->grab().save(QString::fromUtf8(shots) + "/product-dialog-20-branches.png"));
                            }
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    list->insertActionExecute();
    ASSERT_TRUE(dialog.ran());
    EXPECT_EQ(rows, 20);
    EXPECT_LE(dialogHeight, room) << "the dialog stays on the screen";
    // Every row, or as many as a screen that is too low for them leaves room for.
    if (shownRows < rows) {
        // On a screen too low for all rows the dialog must take nearly all the height, within 40
        // pixels, and still show at least six rows.
        EXPECT_GE(dialogHeight, room - 40) << shownRows << " rows shown";
        EXPECT_GE(shownRows, 6);
    }
}

TEST_F(ProductDialog, ItsPrintKeepsALongNameInItsBoxAndEachKindOfFigureInOneForm) {
    Product product;
    product.name = "特級手工精選台灣高山烏龍茶葉禮盒裝三百公克附提袋及賀卡";
    product.id = "TEA28";
    product.category = category;
    product.quantity = 46030;
    product.averageCost = 1234.5f;
    product.purchaseCost = 1234567.88f;
    // Quantity 46030 is the two branch stocks 1000 and 45030, and the stock value 46030 times
    // 1234.5 gives the 56,824,035 expected below.
    product.branchInfos = {{branches[0], 1000, 1500}, {branches[1], 45030, 5}};
    const std::int32_t oid = store(product);
    list->refreshList();
    std::map<QString, QString> shown;
    std::vector<TextOp> printed;
    QString runningHead;
    QTemporaryDir folder;
    const QString pdf = folder.filePath("product.pdf");
    ModalScript dialog({[&](QWidget *window) {
        auto *form = static_cast<TProductForm *>(window);
        for (QLineEdit *field : {form->quantity, form->averageCost, form->totalCost, form->purchaseCost})
            shown[field->objectName()] = field->text();
        for (int row = 0; row < 2; ++row)
            for (int column : {2, 3}) shown[QString("grid %1,%2").arg(row).arg(column)] = form->grid->item(row, column)->text();
        // Printing opens the preview, which the second script reads and closes; the save after it
        // checks that the shown separators save as plain numbers.
        form->printActionExecute();
        form->saveActionExecute();
    }});
    ModalScript preview({[&](QWidget *modal) {
        // Text from every page is collected, so a figure printed on a later page of a long branch
        // list still counts.
        const PageDocument &pages = static_cast<TPrintPreviewForm *>(modal)->document();
        for (int page = 0; page < pages.pageCount(); ++page)
            for (const TextOp &text : textsOf(pages.page(page))) printed.push_back(text);
        runningHead = pages.runningHead();
        EXPECT_TRUE(writePdf(pdf, pages));
        modal->close();
    }});
    list->grid->selectGridRow(1);
    list->updateActionExecute();

    // Stocks with separators in the fields and the branch grid alike; the
    // costs in the forms the dialog gives them: the purchase cost as it is
    // typed, the average cost and the stock value in the short form.
    const std::pair<const char *, const char *> forms[] = {
        {"quantity", "46,030"},   {"grid 0,2", "1,000"},   {"grid 1,2", "45,030"},  {"grid 0,3", "1,500"},
        {"grid 1,3", "5"},        {"averageCost", "1,234.50"}, {"totalCost", "56,824,035"},
        {"purchaseCost", "1234567.88"},
    };
    for (const auto &[field, text] : forms) {
        EXPECT_EQ(shown[field], text) << field;
        const bool onPaper = std::any_of(printed.begin(), printed.end(), [&](const TextOp &op) { return op.text == text; });
        EXPECT_TRUE(onPaper) << field << " " << text << " is not on paper as on the screen";
    }
    // The running head joins the form title and the product id TEA28.
    EXPECT_EQ(runningHead, "貨品表格  TEA28") << "what pages after the first (many branches) say they belong to";
    // The minimum stocks shown with separators are saved as the numbers they are.
    const Product saved = stored<Product>(oid);
    ASSERT_EQ(saved.branchInfos.size(), 2u);
    EXPECT_EQ(saved.branchInfos[0].bound, 1500);
    EXPECT_EQ(saved.branchInfos[1].bound, 5);
    // A version one above the stored product shows that the save reached the server.
    EXPECT_EQ(saved.version, product.version + 1) << "the change was saved";

    // Everything above has already been checked when pdftotext is missing; only the PDF word
    // checks are skipped.
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS"))
        runTool({"pdftoppm", "-r", "80", "-png", pdf.toStdString(), std::string(pictures) + "/paper-product-dialog"});
    const std::vector<PdfWord> words = pdfWords(pdf.toStdString());
    ASSERT_FALSE(words.empty());
    // Each pair of words in the PDF is compared once, a before b, for overlapping boxes.
    for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b)
            EXPECT_FALSE(wordsOverlap(words[a], words[b])) << "\"" << words[a].text << "\" and \"" << words[b].text << "\"";
    // The long name need not appear whole; a word starting with its first four characters is
    // enough.
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord &word) { return word.text.rfind("特級手工", 0) == 0; }))
        << "the name is printed, as far as its box goes";
}

// A purchase cost of more than two decimals is shown to its last decimal in
// the list and the dialog, and a change of the name alone saves it unchanged.
TEST_F(ProductDialog, APurchaseCostOfThreeDecimalsSurvivesAChangeOfTheName) {
    Product product;
    product.name = "螺絲";
    product.id = "S1";
    product.category = category;
    product.purchaseCost = 0.125f;
    // The average cost is compared exactly after the save, so a change of the name alone must not
    // alter it.
    product.averageCost = 0.698447;
    product.branchInfos = {{branches[0], 0, 0}, {branches[1], 0, 0}};
    const std::int32_t oid = store(product);
    list->refreshList();
    // Row 1, column 4 of the list is the stored product's purchase cost as listed.
    const QString listed = list->grid->grid().cell(1, 4);
    QString shown;
    ModalScript dialog({[&](QWidget *window) {
                            auto *form = static_cast<TProductForm *>(window);
                            shown = form->purchaseCost->text();
                            form->name->setText("不銹鋼螺絲");
                        },
                        ModalScript::pressKey(Qt::Key_F2)});
    list->grid->selectGridRow(1);
    list->updateActionExecute();
    ASSERT_TRUE(dialog.ran());
    EXPECT_EQ(listed, "0.125");
    EXPECT_EQ(shown, "0.125");
    const Product saved = stored<Product>(oid);
    EXPECT_EQ(saved.name, "不銹鋼螺絲");
    // 0.125 is stored exactly as a float, so an exact comparison is valid here.
    EXPECT_EQ(saved.purchaseCost, 0.125f);
    EXPECT_EQ(saved.averageCost, 0.698447);
}
