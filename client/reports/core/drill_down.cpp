/*
 * Decides whether a clicked cell of a shipment report opens the per-product shipment detail, and
 * if so builds the target from that cell's row. Both entry points first reject the header and the
 * last row, then read the product from the row's first two columns.
 */
#include "client/reports/core/drill_down.h"

#include "client/reports/core/company_reports.h"

namespace {

// Row 0 is the header and the last row is the totals row, so a grid of 5 rows has data rows 1 to
// 3.
bool isDataRow(const ReportTable &grid, int row) { return row >= 1 && row < grid.rowCount() - 1; }

ShipmentDrillDown targetOf(const ReportTable &grid, int row, std::string branchName) {
    const ReportRow &cells = grid.rows[static_cast<std::size_t>(row)];
    return {std::move(branchName), cells[1], cells[0]};
}

}  // namespace

std::optional<ShipmentDrillDown> companyDrillDown(const ReportTable &grid, Report shown, int row, int column) {
    if (shown != Report::salesAmount && shown != Report::salesQuantity) return std::nullopt;
    if (!isDataRow(grid, row)) return std::nullopt;
    // Columns 0 and 1 hold the product key and name, so branch columns start at 2.
    if (column < 2 || column > lastBranchColumn(grid, shown)) return std::nullopt;
    return targetOf(grid, row, grid.rows[0][static_cast<std::size_t>(column)]);
}

std::optional<ShipmentDrillDown> branchDrillDown(const ReportTable &grid, Report shown, int row,
                                                 const std::string &branchName) {
    if (shown != Report::branchSales || !isDataRow(grid, row)) return std::nullopt;
    return targetOf(grid, row, branchName);
}

std::string detailCaption(const ShipmentDrillDown &target) {
    return target.branchName + " " + target.productName + " 出貨報表";
}
