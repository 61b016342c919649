#include "common/core/zlib_stream.h"
#include "tests/reports/report_fixture.h"

#include <gtest/gtest.h>

namespace {

using StockReportTest = ReportTest;

TEST_F(StockReportTest, StockValueIsOneZlibStreamOfTheRowsInCategoryAndNameOrder) {
    seedShop();
    const std::string body = report("STOCK");
    // The framed body is exactly one zlib stream (header 0x78 for level 6):
    // the length prefix counted the compressed bytes, not the rows.
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x78);
    std::string rows;
    ASSERT_TRUE(zlibDecompress(body, rows));
    ReplyReader reply(rows);
    // Products without stock (果汁 0, 汽水 0) are left out; the category with
    // an empty name goes out as "BLANK".
    EXPECT_EQ(reply.rows("ttif"), (std::vector<Row>{
                                      {"飲料", "紅茶", "#2", "~2"},
                                      {"飲料", "烏龍茶", "#6", "~63"},
                                      {"飲料", "綠茶", "#3", "~6"},
                                      {"BLANK", "咖啡", "#4", "~6"},
                                  }));
    EXPECT_TRUE(reply.atEnd());
}

TEST_F(StockReportTest, StockTakeSheetInBarcodeOrder) {
    seedShop();
    const auto row = [&](std::int32_t oid, const char *category, const char *barcode, const char *name,
                         const char *quantity) { return Row{oidText(oid), category, barcode, name, quantity, "", ""}; };
    struct Case {
        std::int32_t branch;
        std::int32_t category;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // Every product, with its total quantity; a category that is gone
        // reads as an empty name.
        {0, 0,
         {row(shop.soda, "", "", "汽水", "0"), row(shop.coffee, "", "4710001", "咖啡", "4"),
          row(shop.greenTea, "飲料", "4710002", "綠茶", "3"), row(shop.oolong, "飲料", "4710003", "烏龍茶", "6"),
          row(shop.juice, "飲料", "4710005", "果汁", "0"), row(shop.blackTea, "飲料", "4710006", "紅茶", "2")}},
        // One branch: the quantity there, "0" without a row there.
        {shop.branchShop, 0,
         {row(shop.soda, "", "", "汽水", "0"), row(shop.coffee, "", "4710001", "咖啡", "4"),
          row(shop.greenTea, "飲料", "4710002", "綠茶", "0"), row(shop.oolong, "飲料", "4710003", "烏龍茶", "1"),
          row(shop.juice, "飲料", "4710005", "果汁", "1"), row(shop.blackTea, "飲料", "4710006", "紅茶", "0")}},
        // One category only.
        {0, shop.drinks,
         {row(shop.greenTea, "飲料", "4710002", "綠茶", "3"), row(shop.oolong, "飲料", "4710003", "烏龍茶", "6"),
          row(shop.juice, "飲料", "4710005", "果汁", "0"), row(shop.blackTea, "飲料", "4710006", "紅茶", "2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("branch " + std::to_string(c.branch) + " category " + std::to_string(c.category));
        ReplyReader reply = reader("STOCK_TAKE", {c.branch, c.category});
        EXPECT_EQ(reply.rows("ttttttt"), c.rows);
        EXPECT_TRUE(reply.atEnd());
    }
}

TEST_F(StockReportTest, BranchStockListsProductsInStockThere) {
    seedShop();
    ReplyReader reply = reader("B_STOCK", {shop.mainShop});
    // 果汁 (-1) and 咖啡 (0) have no stock at the branch; 綠茶 has no code.
    EXPECT_EQ(reply.rows("tittf"), (std::vector<Row>{
                                       {"A006", "#2", "紅茶", "1", "~2"},
                                       {"A001", "#5", "烏龍茶", "10.50", "~52.5"},
                                       {"BLANK", "#3", "綠茶", "2", "~6"},
                                   }));
    EXPECT_TRUE(reply.atEnd());
}

TEST_F(StockReportTest, BranchLackListsWhatIsMissingUpToTheMinimum) {
    seedShop();
    struct Case {
        std::int32_t branch;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // 果汁 is below its minimum but has no stock over all branches;
        // 烏龍茶 holds more than its minimum.
        {shop.mainShop, {{"BLANK", "#7", "綠茶"}, {"A003", "#1", "咖啡"}}},
        // 綠茶 holds exactly its minimum (0); 紅茶 has no row here.
        {shop.branchShop, {{"A001", "#3", "烏龍茶"}}},
        {shop.warehouse, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.branch);
        ReplyReader reply = reader("B_LACK", {c.branch});
        EXPECT_EQ(reply.rows("tit"), c.rows);
        EXPECT_TRUE(reply.atEnd());
    }
}

}  // namespace
