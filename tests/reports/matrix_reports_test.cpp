#include "tests/reports/report_fixture.h"

#include <gtest/gtest.h>

namespace {

using MatrixReportTest = ReportTest;

struct MatrixReply {
    std::int32_t columns = 0;
    Row header;
    std::vector<Row> rows;  // product rows, then the totals row
};

MatrixReply readMatrix(ReplyReader &reply, std::size_t extraColumns) {
    MatrixReply matrix;
    matrix.columns = reply.int32();
    const std::size_t width = static_cast<std::size_t>(matrix.columns) + 2 + extraColumns;
    matrix.header = reply.texts(width);
    for (std::string first = reply.text(); !first.empty(); first = reply.text()) {
        Row row{first};
        const Row rest = reply.texts(width - 1);
        row.insert(row.end(), rest.begin(), rest.end());
        matrix.rows.push_back(row);
    }
    return matrix;
}

TEST_F(MatrixReportTest, PurchaseAmountsPerProductAndBranchWithStock) {
    seedShop();
    ReplyReader reply = reader("PO_A", {periodStart, periodEnd});
    const MatrixReply matrix = readMatrix(reply, 3);
    EXPECT_EQ(matrix.columns, 4);
    EXPECT_EQ(matrix.header, (Row{"ID", "貨品名稱", "總店", "分店", "倉庫", "總數", "存量", "多出", "缺少"}));
    // Two lines of 1 at 1.5 make 2 (each addition is cut); 3 at 333.3334
    // make 1000; the purchase after the period and the cancelled one count
    // nothing. Stock columns are the present stock of all branch rows.
    EXPECT_EQ(matrix.rows, (std::vector<Row>{
                               {oidText(shop.coffee), "咖啡", "0", "0", "8", "8", "4", "4", "1"},
                               {oidText(shop.oolong), "烏龍茶", "2", "0", "0", "2", "6", "3", "3"},
                               {oidText(shop.greenTea), "綠茶", "0", "1,000", "0", "1,000", "3", "0", "7"},
                               {"ID", "總數 (3):", "2", "1,000", "8", "1,010", "13", "7", "11"},
                           }));
    EXPECT_TRUE(reply.atEnd());
}

TEST_F(MatrixReportTest, SalesMatricesAtCostAndInQuantities) {
    seedShop();
    // 咖啡 sells +5 at one branch and -5 at another: its total is 0, so it is
    // not listed, but the branch totals still count it. 果汁's mixed-sign
    // sale adds up to 0 as well.
    {
        ReplyReader reply = reader("SO_A", {periodStart, periodEnd});
        const MatrixReply matrix = readMatrix(reply, 0);
        EXPECT_EQ(matrix.header, (Row{"ID", "貨品名稱", "總店", "分店", "倉庫", "總數"}));
        // 烏龍茶: 2 x 10.5 = 21, then 0.4 and 0.4 are each cut away.
        EXPECT_EQ(matrix.rows, (std::vector<Row>{
                                   {oidText(shop.oolong), "烏龍茶", "21", "0", "0", "21"},
                                   {oidText(shop.greenTea), "綠茶", "1,002", "0", "0", "1,002"},
                                   {"ID", "總數 (2):", "1,023", "7", "-7", "1,023"},
                               }));
        EXPECT_TRUE(reply.atEnd());
    }
    {
        ReplyReader reply = reader("SO_Q", {periodStart, periodEnd});
        const MatrixReply matrix = readMatrix(reply, 3);
        EXPECT_EQ(matrix.rows, (std::vector<Row>{
                                   {oidText(shop.oolong), "烏龍茶", "4", "0", "0", "4", "6", "3", "3"},
                                   {oidText(shop.greenTea), "綠茶", "4", "0", "0", "4", "3", "0", "7"},
                                   {"ID", "總數 (2):", "8", "5", "-5", "8", "9", "3", "10"},
                               }));
        EXPECT_TRUE(reply.atEnd());
    }
    {
        // The real-number matrix keeps the fractions and shows two decimals.
        ReplyReader reply = reader("SO_P", {periodStart, periodEnd});
        const MatrixReply matrix = readMatrix(reply, 0);
        EXPECT_EQ(matrix.rows, (std::vector<Row>{
                                   {oidText(shop.oolong), "烏龍茶", "21.80", "0", "0", "21.80"},
                                   {oidText(shop.greenTea), "綠茶", "1,002.00", "0", "0", "1,002.00"},
                                   {"ID", "總數 (2):", "1,023.80", "7.50", "-7.50", "1,023.80"},
                               }));
        EXPECT_TRUE(reply.atEnd());
    }
}

TEST_F(MatrixReportTest, PeriodWithoutDocumentsGivesHeaderAndZeroTotals) {
    seedShop();
    ReplyReader reply = reader("SO_Q", {periodEnd + 1000, periodEnd + 2000});
    const MatrixReply matrix = readMatrix(reply, 3);
    EXPECT_EQ(matrix.rows, (std::vector<Row>{{"ID", "總數 (0):", "0", "0", "0", "0", "0", "0", "0"}}));
    EXPECT_TRUE(reply.atEnd());
}

}  // namespace
