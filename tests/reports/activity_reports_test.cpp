#include "common/db/sql_statement.h"
#include "server/reports/idle_stock_reports.h"
#include "tests/reports/report_fixture.h"

#include <gtest/gtest.h>

namespace {

using ActivityReportTest = ReportTest;

std::string date(dbDateTime stamp) { return int32Field(stamp); }

TEST_F(ActivityReportTest, BranchSalesPerProductWithTotals) {
    seedShop();
    ReplyReader reply = reader("B_SO", {shop.mainShop, periodStart, periodEnd});
    // 果汁's mixed-sign sale adds up to 0 and is not listed nor counted; the
    // cancelled sale and the one before the period count nothing.
    EXPECT_EQ(reply.rows("tttt"), (std::vector<Row>{
                                      {oidText(shop.oolong), "烏龍茶", "4", "21"},
                                      {oidText(shop.greenTea), "綠茶", "4", "1,002"},
                                      {"ID", "總數 (2):", "8", "1,023"},
                                  }));
    EXPECT_TRUE(reply.atEnd());
}

TEST_F(ActivityReportTest, ProductMovementsInTheirFiveGroups) {
    seedShop();
    ReplyReader atMain = reader("B_PRODUCT", {shop.oolong, shop.mainShop, periodStart, periodEnd});
    EXPECT_EQ(atMain.rows("itti"), (std::vector<Row>{
                                       {date(periodStart), "出貨", "SA1", "#-2"},
                                       {date(midPeriod + 10), "出貨", "SA8", "#-1"},
                                       {date(midPeriod + 10), "出貨", "SA8", "#-1"},
                                       {date(periodStart), "入貨", "PA7", "#1"},
                                       {date(periodStart), "入貨", "PA7", "#1"},
                                       {date(midPeriod + 20), "存貨更正", "", "#-1"},
                                       {date(midPeriod), "調貨出到分店", "TA3", "#-1"},
                                       {date(periodStart), "由分店調貨入", "TB4", "#2"},
                                   }));
    EXPECT_EQ(atMain.int32(), 5);  // the present stock there, not the stock at the period's end
    EXPECT_TRUE(atMain.atEnd());

    // The same transfers seen from the other branch keep their numbers.
    ReplyReader atBranch = reader("B_PRODUCT", {shop.oolong, shop.branchShop, periodStart, periodEnd});
    EXPECT_EQ(atBranch.rows("itti"), (std::vector<Row>{
                                         {date(midPeriod), "存貨更正", "", "#3"},
                                         {date(periodStart), "調貨出到總店", "TB4", "#-2"},
                                         {date(midPeriod), "由總店調貨入", "TA3", "#1"},
                                     }));
    EXPECT_EQ(atBranch.int32(), 1);
    EXPECT_TRUE(atBranch.atEnd());

    const std::string nothing(8, '\0');
    EXPECT_EQ(report("B_PRODUCT", {999999, shop.mainShop, periodStart, periodEnd}), nothing);
    EXPECT_EQ(report("B_PRODUCT", {shop.oolong, 999999, periodStart, periodEnd}), nothing);
}

TEST_F(ActivityReportTest, SalesOfOneProductAtOneBranch) {
    seedShop();
    ReplyReader reply = reader("SO_PRODUCT", {periodStart, periodEnd, std::string("總店"), oidText(shop.greenTea)});
    // 3 items for 1000 give the unit price 333.
    EXPECT_EQ(reply.rows("ittttt"), (std::vector<Row>{
                                         {date(periodStart), "SA1", "王小明", "2", "1", "2"},
                                         {date(midPeriod), "SA2", "王小明", "333", "3", "1,000"},
                                     }));
    EXPECT_EQ(reply.texts(4), (Row{"2", "4", "1,002", "0"}));
    EXPECT_TRUE(reply.atEnd());

    // A sale whose lines of the product add up to 0 gives no row.
    ReplyReader juice = reader("SO_PRODUCT", {periodStart, periodEnd, std::string("總店"), oidText(shop.juice)});
    EXPECT_EQ(juice.rows("ittttt"), std::vector<Row>{});
    EXPECT_EQ(juice.texts(4), (Row{"0", "0", "0", "0"}));
    EXPECT_TRUE(juice.atEnd());
}

TEST_F(ActivityReportTest, SalesOfOneProductFindNothingForForeignArguments) {
    seedShop();
    const std::string product = oidText(shop.greenTea);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"總店' OR '1'='1", product},
        {"'", product},
        {"不存在", product},
        {"總店", product + " or 1=1"},
        {"總店", "1 or 1=1"},
        {"總店", " " + product},
        {"總店", product + "x"},
        {"總店", ""},
        {"總店", "99999999999"},
    };
    for (const auto &[branch, oid] : cases) {
        SCOPED_TRACE(branch + " / " + oid);
        EXPECT_EQ(report("SO_PRODUCT", {periodStart, periodEnd, branch, oid}), std::string(4, '\0'));
    }
}

TEST_F(ActivityReportTest, SupplierPurchasesWithAveragePriceAndSuggestion) {
    seedShop();
    // 1000 for 3 is 333.33 a piece; 烏龍茶's minimums (2 + 4 + 0) equal its
    // stock, so nothing is suggested.
    ReplyReader first = reader("SUPPLIER", {shop.supplierA, periodStart, periodEnd});
    EXPECT_EQ(first.rows("ttttttt"), (std::vector<Row>{
                                          {"A001", "烏龍茶", "1", "2", "2", "6", "0"},
                                          {"BLANK", "綠茶", "333.33", "3", "1,000", "3", "7"},
                                          {"總數 (2):", "2", "", "5", "1,002", "9", "7"},
                                      }));
    EXPECT_TRUE(first.atEnd());

    // More stock than the minimums call for: a negative suggestion.
    ReplyReader second = reader("SUPPLIER", {shop.supplierB, periodStart, periodEnd});
    EXPECT_EQ(second.rows("ttttttt"), (std::vector<Row>{
                                           {"A003", "咖啡", "4", "2", "8", "4", "-3"},
                                           {"總數 (1):", "1", "", "2", "8", "4", "-3"},
                                       }));
    EXPECT_TRUE(second.atEnd());
}

TEST_F(ActivityReportTest, StockWithoutMovementSinceADate) {
    seedShop();
    struct Case {
        const char *report;
        std::int32_t branch;
        dbDateTime since;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // 紅茶 never moved (date 0); 烏龍茶 was bought after the date; 咖啡
        // has no stock at the branch.
        {"B_NOACTION", shop.mainShop, periodEnd,
         {{"飲料", "紅茶", "#0", "#2", "~2"}, {"飲料", "綠茶", date(midPeriod), "#3", "~6"}}},
        // Purchases and transfers do not count: 烏龍茶's last sale is the
        // cancelled one, which still counts as a movement.
        {"B_NOSALE", shop.mainShop, periodEnd,
         {{"飲料", "紅茶", "#0", "#2", "~2"},
          {"飲料", "烏龍茶", date(midPeriod + 30), "#5", "~52.5"},
          {"飲料", "綠茶", date(midPeriod), "#3", "~6"}}},
        {"B_NOSALE", shop.mainShop, midPeriod + 30, {{"飲料", "紅茶", "#0", "#2", "~2"}, {"飲料", "綠茶", date(midPeriod), "#3", "~6"}}},
        // A transfer on the date itself is a movement on or after it.
        {"B_NOACTION", shop.branchShop, midPeriod, {}},
        // Adjustments are not movements; 果汁 is in stock at the branch but
        // not over all branches; 咖啡 was sold there later.
        {"B_NOACTION", shop.branchShop, midPeriod + 1, {{"飲料", "烏龍茶", date(midPeriod), "#1", "~10.5"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.report) + " at " + std::to_string(c.branch) + " since " + std::to_string(c.since));
        ReplyReader reply = reader(c.report, {c.branch, c.since});
        EXPECT_EQ(reply.rows("ttiif"), c.rows);
        EXPECT_TRUE(reply.atEnd());
    }
}

TEST_F(ActivityReportTest, LastMovementSearchUsesTheBranchIndexes) {
    server.withDatabase([](zelboDatabase &database) {
        SqlStatement plan(database, "EXPLAIN QUERY PLAN " + lastMovementSql(false));
        plan.bind(1, 1);
        std::string steps;
        bool scansATable = false;
        while (plan.step()) {
            const std::string step = plan.columnText(3);
            steps += step + "\n";
            // Every document table is searched by its branch and every line
            // table by its document; nothing is read whole.
            if (step.starts_with("SCAN ") && !step.starts_with("SCAN (")) scansATable = true;
        }
        EXPECT_FALSE(scansATable) << steps;
    });
}

}  // namespace
