// The export table of a report grid: header in sheet row 1, only the narrow
// key column left out, the report's number columns as numbers.
#include "client/reports/core/branch_reports.h"
#include "client/reports/core/company_reports.h"
#include "client/reports/windows/report_export.h"
#include "client/reports/windows/report_form.h"
#include "client/shell/grid/string_grid_view.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

namespace {

ExportTable exported(ReportTable report) {
    testApplication();
    TReportForm form(nullptr);
    form.showTable(report);
    return reportExportTable(form.grid->grid(), form.table());
}

}  // namespace

TEST(ReportExportTable, KeepsEveryDataColumnAndMarksTheNumbers) {
    ReportTable stock({"貨品編號", "數量", "盤點", "貨品名稱", "單價", "金額"}, {100, 60, 60, 320, 80, 80}, 3);
    stock.numeric = {false, true, false, false, true, true};
    stock.addRow({"A001", "1,500", "", "烏龍茶", "12.50", "18,750"});
    const ExportTable stockTable = exported(stock);
    EXPECT_EQ(stockTable.titleRows, 0);
    ASSERT_EQ(stockTable.rows.size(), 2u);
    EXPECT_EQ(stockTable.rows[0].first(), "貨品編號");  // the product code column stays
    EXPECT_EQ(stockTable.numericColumns, (std::vector<bool>{false, true, false, false, true, true}));

    ReportTable matrix({"ID", "貨品名稱", "總店", "總數"}, {1, 380, 50, 50}, 1);
    matrix.numbersAfterLastLeft();
    matrix.addRow({"12", "烏龍茶", "1,200", "1,200"});
    const ExportTable matrixTable = exported(matrix);
    EXPECT_EQ(matrixTable.rows[0], (QStringList{"貨品名稱", "總店", "總數"}));
    EXPECT_EQ(matrixTable.numericColumns, (std::vector<bool>{false, true, true}));

    ReportTable idle({"貨品類別", "貨品名稱", "最近交易日", "數量", "金額"}, {150, 350, 90, 60, 80}, 2);
    idle.numbersAfterLastLeft();
    EXPECT_EQ(exported(idle).rows[0].first(), "貨品類別");  // the category column stays
}
