// Which cells open the shipment detail, and with what.
#include "client/reports/core/drill_down.h"

#include <gtest/gtest.h>

namespace {

// ID, name, three branches, total, stock, surplus, shortage: SO_Q's layout.
ReportTable quantityMatrix() {
    // The quantity matrix this test builds: the header row is the layout, the key column is 1
    // wide, and the last row, marked as totals, repeats the "ID" key and sums each column: 1+1=2
    // under 總店 and 6+1=7 under 總數.
    ReportTable table({"ID", "貨品名稱", "總店", "分店", "倉庫", "總數", "存量", "多出", "缺少"},
                      {1, 380, 50, 50, 50, 50, 50, 50, 50}, 1);
    table.addRow({"12", "烏龍茶", "1", "2", "3", "6", "9", "0", "0"});
    table.addRow({"13", "綠茶", "1", "0", "0", "1", "9", "0", "0"});
    table.addRow({"ID", "總數 (2):", "2", "2", "3", "7", "18", "0", "0"});
    // The totals flag is what makes row 3 refuse to open in the cases below, even though its cells
    // hold numbers.
    table.totalsRow = true;
    return table;
}

}  // namespace

// In the SO_Q layout, only columns 2 to 4 (the branches, which come before 總數) open the detail.
// The header, the totals row, the key, the name and anything from the total on stay closed, and so
// do the purchase-amount and stock-value reports.
TEST(DrillDown, CompanyWindowDrillsIntoBranchColumnsOnly) {
    const ReportTable quantities = quantityMatrix();
    struct Case {
        Report shown;
        int row;
        int column;
        bool opens;
    };
    const Case cases[] = {
        {Report::salesQuantity, 1, 2, true},   // first branch
        {Report::salesQuantity, 2, 4, true},   // last branch
        {Report::salesQuantity, 1, 5, false},  // total
        {Report::salesQuantity, 1, 6, false},  // stock, though at index 10 or below
        {Report::salesQuantity, 1, 8, false},  // shortage, the last column
        {Report::salesQuantity, 0, 2, false},  // header
        {Report::salesQuantity, 3, 2, false},  // totals row
        {Report::salesQuantity, 1, 0, false},  // key
        {Report::salesQuantity, 1, 1, false},  // product name
        {Report::purchaseAmount, 1, 2, false},
        {Report::stockValue, 1, 2, false},
        {Report::salesAmount, 1, 7, true},     // SO_A: every column up to its total
        {Report::salesAmount, 1, 8, false},    // SO_A's total, the last column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        const auto target = companyDrillDown(quantities, c.shown, c.row, c.column);
        EXPECT_EQ(target.has_value(), c.opens);
    }
    // For row 2, column 3, the branch comes from the header cell of that column (分店), the product
    // name from column 1 (綠茶) and the key from column 0 (13).
    EXPECT_EQ(companyDrillDown(quantities, Report::salesQuantity, 2, 3), (ShipmentDrillDown{"分店", "綠茶", "13"}));
}

// With 12 branches, the branch columns run from 2 to 13 and 總數 sits at 14. Column 13 opening and
// 14 not shows that the limit follows the layout's total column, not a fixed index.
TEST(DrillDown, ManyBranchesDrillBeyondColumnTen) {
    std::vector<std::string> titles{"ID", "貨品名稱"};
    for (int b = 0; b < 12; ++b) titles.push_back("分店" + std::to_string(b));
    for (const char *title : {"總數", "存量", "多出", "缺少"}) titles.push_back(title);
    ReportTable table(titles, std::vector<int>(titles.size(), 50), 1);
    table.addRow(std::vector<std::string>(titles.size(), "1"));
    table.addRow(std::vector<std::string>(titles.size(), "9"));
    EXPECT_TRUE(companyDrillDown(table, Report::salesQuantity, 1, 13));
    EXPECT_FALSE(companyDrillDown(table, Report::salesQuantity, 1, 14));
}

// In a branch window every data row opens. The branch is the name passed in, and the caption joins
// branch, product and 出貨報表 with spaces.
TEST(DrillDown, BranchWindowDrillsFromAnyShipmentCell) {
    ReportTable sales({"ID", "貨品名稱", "數量", "金額"}, {1, 500, 100, 100}, 1);
    sales.addRow({"12", "烏龍茶", "5", "150"});
    sales.addRow({"ID", "總數 (1):", "5", "150"});
    sales.totalsRow = true;
    const auto target = branchDrillDown(sales, Report::branchSales, 1, "分店");
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, (ShipmentDrillDown{"分店", "烏龍茶", "12"}));
    EXPECT_EQ(detailCaption(*target), "分店 烏龍茶 出貨報表");
    // Row 2 is the totals row and row 0 the header; a branch stock report opens from no row.
    EXPECT_FALSE(branchDrillDown(sales, Report::branchSales, 2, "分店"));
    EXPECT_FALSE(branchDrillDown(sales, Report::branchSales, 0, "分店"));
    EXPECT_FALSE(branchDrillDown(sales, Report::branchStock, 1, "分店"));
}
