// Storing a checked product sheet against a real server.
#include "client/shell/productlogic/product_import.h"
#include "client/shell/productlogic/product_requests.h"
#include "common/records/record_access.h"
#include "server/handlers/record_handlers.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

namespace {

ProductSheetRow sheetRow(int row, const std::string &category, const std::string &barcode,
                         std::vector<std::int32_t> quantities) {
    ProductSheetRow product;
    product.row = row;
    product.category = category;
    product.id = "C" + std::to_string(row);
    product.barcode = barcode;
    product.name = "貨品" + std::to_string(row);
    product.purchaseCost = 2.5f;
    product.quantities = std::move(quantities);
    return product;
}

class ProductImport : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<TestServer>(std::vector<HandlerArea>{
            [](RequestTable &table, zelboDatabase &db) { registerRecordHandlers(table, db); }});
        server->withDatabase([&](zelboDatabase &db) {
            Branch north;
            north.name = "北倉";
            Branch south;
            south.name = "南倉";
            branches = {insertRecord(db, north), insertRecord(db, south)};
            ProductCategory stationery;
            stationery.name = "文具";
            categories.names = {"文具"};
            categories.oids = {insertRecord(db, stationery)};
        });
        connection = server->login();
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
    std::vector<std::int32_t> branches;
    ProductCategories categories;
};

} // namespace

TEST_F(ProductImport, StoresEveryRowWithItsStockAndCreatesANewCategoryOnce) {
    ProductSheet sheet;
    sheet.rows = {sheetRow(2, "文具", "4710001", {10, 0}), sheetRow(3, "玩具", "4710002", {1, 2}),
                  sheetRow(4, "玩具", "", {0, 5})};
    const ProductImportResult result =
        storeProductSheet(*connection, sheet, branches, categories, server->adminOid(), 1700000000);
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.refusedRow, 0);
    EXPECT_EQ(categories.names, (std::vector<std::string>{"文具", "玩具"}));
    ASSERT_EQ(categories.oids.size(), 2u);
    EXPECT_EQ(productImportText(result, "/tmp/p.xlsx"), "3資料已成功由/tmp/p.xlsx輸入.");

    const auto first = getProduct(*connection, categories.oids[1] + 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->product.barcode, "4710002");
    EXPECT_EQ(first->product.category, categories.oids[1]);
    EXPECT_FLOAT_EQ(first->product.purchaseCost, 2.5f);
    EXPECT_DOUBLE_EQ(first->product.averageCost, 2.5);
    EXPECT_EQ(first->branchNames, (std::vector<std::string>{"北倉", "南倉"}));
    ASSERT_EQ(first->product.branchInfos.size(), 2u);
    EXPECT_EQ(first->product.branchInfos[1].quantity, 2);
    EXPECT_EQ(first->product.branchInfos[1].bound, 0);
}

TEST_F(ProductImport, RefusedRowStopsAndSaysWhatWasStoredAndSkipped) {
    ProductSheet sheet;
    sheet.rows = {sheetRow(2, "文具", "4710001", {1, 1}), sheetRow(3, "文具", "4710002", {1, 1}),
                  sheetRow(5, "文具", "4710001", {1, 1}), sheetRow(6, "文具", "4710006", {1, 1}),
                  sheetRow(7, "文具", "4710007", {1, 1})};
    ProductSheet first;
    first.rows = {sheet.rows[0]};
    ASSERT_EQ(storeProductSheet(*connection, first, branches, categories, server->adminOid(), 0).stored, 1);
    sheet.rows.erase(sheet.rows.begin());

    const ProductImportResult result =
        storeProductSheet(*connection, sheet, branches, categories, server->adminOid(), 0);
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.refusedRow, 5);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(productImportText(result, "p.xlsx"),
              "第5行條碼己存在, 匯入到這行停止了.\n已加入 1 項貨品 (第5行之前), 之後的 2 行沒有匯入.");
}
