#pragma once
// Which shipment cell opens the shipments of one product at one branch
// (SO_PRODUCT in the detail window), and with what.
#include "client/reports/core/report_kinds.h"
#include "client/reports/core/report_table.h"

#include <optional>
#include <string>

struct ShipmentDrillDown {
    std::string branchName;
    std::string productName;
    std::string productKey;  // the product oid as text (column 0)

    bool operator==(const ShipmentDrillDown &) const = default;
};

// The company window: a data row (not the header, not the totals row) of
// SO_A or SO_Q, in a branch column; the branch is the column's title.
std::optional<ShipmentDrillDown> companyDrillDown(const ReportTable &grid, Report shown, int row, int column);

// The warehouse window: any cell of a data row of B_SO; the branch is the
// chosen warehouse.
std::optional<ShipmentDrillDown> branchDrillDown(const ReportTable &grid, Report shown, int row,
                                                 const std::string &branchName);

// "<branch> <product> 出貨報表", the detail window's caption.
std::string detailCaption(const ShipmentDrillDown &target);
