// Storing a checked product sheet against a real server, as a clerk of one
// branch who may add products: the stops part-way, and a second import of the
// same sheet that stores only what the first one did not.
#include "client/shell/productlogic/product_import.h"
#include "client/shell/productlogic/product_requests.h"
#include "common/db/sql_statement.h"
#include "common/records/record_access.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

// Every row gets the same cost of 2.5 and a name built from its row number. A row with neither
// code nor barcode can still be found by its name on a second import.
ProductSheetRow sheetRow(int row, const std::string &category, const std::string &code, const std::string &barcode,
                         std::vector<std::int32_t> quantities) {
    ProductSheetRow product;
    product.row = row;
    product.category = category;
    product.id = code;
    product.barcode = barcode;
    product.name = "貨品" + std::to_string(row);
    product.purchaseCost = 2.5f;
    product.quantities = std::move(quantities);
    return product;
}

class ProductImport : public ::testing::Test {
protected:
    void SetUp() override {
        // The server's Insert, but the n-th one stores its product and then
        // the connection drops before the reply leaves.
        server = std::make_unique<TestServer>(std::vector<HandlerArea>{[this](RequestTable &table, zelboDatabase &db) {
            registerRecordHandlers(table, db);
            registerListHandler(table, db);
            // The original Insert handler is captured by value before the table entry is replaced,
            // so the wrapper still stores the product.
            table[Insert] = [this, insert = table[Insert]](WWWconnection &connection) {
                const int keep = insert(connection);
                // inserts counts every Insert, starting at 1. With dropReplyOfInsert at 0 the
                // counts never match, so no reply is dropped. At 3, the third Insert stores its
                // product and then loses its reply.
                if (++inserts != dropReplyOfInsert) return keep;
                // Clearing outputUsed discards the reply that was built, and 0 is returned instead
                // of the handler's value, so the client sees the connection lost after the product
                // is already stored.
                connection.outputUsed = 0;
                return 0;
            };
        }});
        server->withDatabase([&](zelboDatabase &db) {
            Branch north;
            north.name = "北倉";
            Branch south;
            south.name = "南倉";
            // The branch order, north then south, is the order of each row's quantities.
            branches = {insertRecord(db, north), insertRecord(db, south)};
            ProductCategory stationery;
            stationery.name = "文具";
            // Only 文具 exists at first; store() adds any category it creates to this list.
            categories.names = {"文具"};
            categories.oids = {insertRecord(db, stationery)};
        });
        Employee clerk;
        clerk.id = "CLERK";
        clerk.name = "陳小明";
        clerk.branch = branches[0];
        clerk.permission = 0b10001;      // log in, products
        clerk.insertPermission = 0b1000; // products
        clerkOid = server->addEmployee(clerk, "PW");
        connection = server->login("CLERK", "PW");
    }

    // A new server in a new folder, as after SetUp.
    void startAgain() {
        // The connection goes before the server. The counters and categories are cleared because
        // the previous case changed them.
        connection.reset();
        server.reset();
        inserts = 0;
        dropReplyOfInsert = 0;
        categories = {};
        SetUp();
    }

    ProductImportResult store(const ProductSheet &sheet) {
        return storeProductSheet(*connection, sheet, branches, categories, clerkOid, 1700000000);
    }

    // Every stored product's code, barcode and name, with its total stock.
    std::multimap<std::string, std::int32_t> storedStock() {
        // A multimap, so a product stored twice shows up as two entries with the same key instead
        // of being merged.
        std::multimap<std::string, std::int32_t> stock;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement select(db, "SELECT id, barcode, name, quantity FROM Product");
            while (select.step())
                stock.emplace(select.columnText(0) + "/" + select.columnText(1) + "/" + select.columnText(2),
                              select.columnInt(3));
        });
        return stock;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
    std::atomic<int> inserts = 0;
    std::atomic<int> dropReplyOfInsert = 0;
    std::vector<std::int32_t> branches;
    ProductCategories categories;
    std::int32_t clerkOid = 0;
};

} // namespace

TEST_F(ProductImport, StoresEveryRowWithItsStockAndCreatesANewCategoryOnce) {
    ProductSheet sheet;
    sheet.rows = {sheetRow(2, "文具", "C2", "4710001", {10, 0}), sheetRow(3, "玩具", "C3", "4710002", {1, 2}),
                  sheetRow(4, "玩具", "C4", "", {0, 5})};
    // 玩具 is used by two rows but must be created only once, as the second entry in categories.
    const ProductImportResult result = store(sheet);
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.stop, ProductImportResult::Stop::none);
    EXPECT_EQ(categories.names, (std::vector<std::string>{"文具", "玩具"}));
    ASSERT_EQ(categories.oids.size(), 2u);
    EXPECT_EQ(productImportText(result, "/tmp/p.xlsx"), "3資料已成功由/tmp/p.xlsx輸入.");

    // The new category is created just before row 3's product is stored, so that product's oid is
    // one past the category's.
    const auto first = getProduct(*connection, categories.oids[1] + 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->product.barcode, "4710002");
    EXPECT_EQ(first->product.category, categories.oids[1]);
    EXPECT_EQ(first->product.employee, clerkOid);
    EXPECT_FLOAT_EQ(first->product.purchaseCost, 2.5f);
    // The average cost of a new product starts at its purchase cost.
    EXPECT_DOUBLE_EQ(first->product.averageCost, 2.5);
    EXPECT_EQ(first->branchNames, (std::vector<std::string>{"北倉", "南倉"}));
    ASSERT_EQ(first->product.branchInfos.size(), 2u);
    // Row 3 gave {1, 2}, so the second branch holds 2.
    EXPECT_EQ(first->product.branchInfos[1].quantity, 2);
    EXPECT_EQ(first->product.branchInfos[1].bound, 0);
}

// Rows 2 to 5 are told apart by barcode, by code (no barcode), by name
// (neither) and by barcode. The first import stops at row 4; the second
// import of the mended sheet stores only what is missing, so no opening
// stock is counted twice.
TEST_F(ProductImport, AStopPartWaySaysWhatWasStoredAndASecondImportStoresOnlyTheRest) {
    struct Case {
        const char *what;
        // A function that spoils row 4 of the first import's copy. The second import uses the
        // unspoilt sheet.
        std::function<void(ProductSheetRow &row4)> spoil;  // the mend undoes it
        int dropReplyOfInsert;
        std::string text;
        std::vector<int> presentOnSecondImport;
    };
    const Case cases[] = {
        {"the reply to row 4 is lost after the server stored it", nullptr, 3,
         "無法連線, 請從新連線.\n第4行傳送時斷線了, 匯入到這行停止了.\n"
         "已加入 2 項貨品 (第4行之前), 第4行可能已加入, 之後的 1 行沒有匯入.\n"
         "從新連線後再匯入同一檔案, 已加入的貨品會略過.",
         {2, 3, 4}},
        {"the server refuses row 4's cost", [](ProductSheetRow &row) { row.purchaseCost = 1e7f; }, 0,
         "第4行不能加入貨品, 匯入到這行停止了. 數量或金額超出範圍.\n已加入 2 項貨品 (第4行之前), 之後的 1 行沒有匯入.",
         {2, 3}},
        {"row 4 repeats row 2's barcode", [](ProductSheetRow &row) { row.barcode = "4710002"; }, 0,
         "第4行條碼己存在, 匯入到這行停止了.\n已加入 2 項貨品 (第4行之前), 之後的 1 行沒有匯入.", {2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startAgain();
        ProductSheet sheet;
        sheet.rows = {sheetRow(2, "文具", "C2", "4710002", {1, 2}), sheetRow(3, "文具", "C3", "", {3, 4}),
                      sheetRow(4, "文具", "", "", {5, 6}), sheetRow(5, "文具", "C5", "4710005", {7, 8})};
        ProductSheet spoilt = sheet;
        // rows[2] is sheet row 4.
        if (c.spoil) c.spoil(spoilt.rows[2]);
        dropReplyOfInsert = c.dropReplyOfInsert;

        const ProductImportResult first = store(spoilt);
        EXPECT_EQ(first.stored, 2);
        EXPECT_EQ(first.stoppedRow, 4);
        EXPECT_EQ(productImportText(first, "p.xlsx"), c.text);

        // Only a lost connection needs a new login before the second import.
        if (first.stop == ProductImportResult::Stop::connectionLost) connection = server->login("CLERK", "PW");
        const ProductImportResult second = store(sheet);
        EXPECT_EQ(second.stop, ProductImportResult::Stop::none);
        EXPECT_EQ(second.present, c.presentOnSecondImport);
        // Each row found present is skipped, so 4 rows minus those present are stored.
        EXPECT_EQ(second.stored, int(4 - c.presentOnSecondImport.size()));
        const std::multimap<std::string, std::int32_t> expected = {
            {"C2/4710002/貨品2", 3}, {"C3//貨品3", 7}, {"1001//貨品4", 11}, {"C5/4710005/貨品5", 15}};
        EXPECT_EQ(storedStock(), expected);
    }
}

TEST_F(ProductImport, ALostConnectionBeforeAnythingIsStoredSaysSo) {
    ProductSheet sheet;
    sheet.rows = {sheetRow(2, "文具", "C2", "", {1, 1})};
    // The server is stopped before anything is sent, so the first row already meets a lost
    // connection.
    server->stop();
    const ProductImportResult result = store(sheet);
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(productImportText(result, "p.xlsx"), "無法連線, 請從新連線.\n沒有匯入任何貨品.");
}
