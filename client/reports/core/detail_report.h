#pragma once
// The shipments of one product from one branch (SO_PRODUCT), shown in the
// detail window when a shipment cell is double-clicked.
#include "client/reports/core/report_request.h"
#include "common/protocol/www_connection.h"
#include "client/reports/core/report_table.h"

#include <optional>
#include <string>

// The branch is named by its name, the product by its oid as text (the key
// column of the clicked row).
ReportRequest productSalesRequest(DateRange range, const std::string &branchName, const std::string &productKey);
// One row per sales order and a totals row; nothing when no sales order
// came (the server answers a branch or product it cannot find the same way).
std::optional<ReportTable> readProductSalesReply(WWWconnection &reply);
