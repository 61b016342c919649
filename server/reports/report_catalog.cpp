/*
 * Maps the report name a client sends to the function that builds that report. findReport is the
 * only way in, and its null result is what the request handler refuses with.
 */
#include "server/reports/report_catalog.h"

#include "server/reports/idle_stock_reports.h"
#include "server/reports/matrix_reports.h"
#include "server/reports/movement_report.h"
#include "server/reports/sales_reports.h"
#include "server/reports/stock_reports.h"
#include "server/reports/supplier_report.h"

#include <array>
#include <utility>

namespace {

// Searched front to back and stopped at the first match, so a name listed twice would only ever
// reach its earlier entry.
constexpr std::array<std::pair<std::string_view, ReportFunction>, 14> reports{{
    {"STOCK", stockValueReport},
    {"STOCK_TAKE", stockTakeReport},
    {"B_STOCK", branchStockReport},
    {"B_LACK", branchLackReport},
    {"PO_A", purchaseAmountMatrix},
    {"SO_A", salesAmountMatrix},
    {"SO_Q", salesQuantityMatrix},
    {"SO_P", salesRealAmountMatrix},
    {"B_SO", branchSalesReport},
    {"B_PRODUCT", productMovementReport},
    {"SO_PRODUCT", productSalesReport},
    {"SUPPLIER", supplierPurchaseReport},
    {"B_NOACTION", idleStockReport},
    {"B_NOSALE", unsoldStockReport},
}};

}  // namespace

ReportFunction findReport(std::string_view name) {
    // Whole names are compared byte for byte, so "stock" or "STOCK " finds nothing.
    for (const auto &[reportName, report] : reports)
        if (reportName == name) return report;
    return nullptr;
}
