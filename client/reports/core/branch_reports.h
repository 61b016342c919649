#pragma once
// The reports of one warehouse: its shipments per product (B_SO), its stock
// with a blank column for counting on paper (B_STOCK), its goods below their
// minimum (B_LACK) and its goods without any movement since a day
// (B_NOACTION).
#include "client/reports/core/report_request.h"
#include "common/protocol/www_connection.h"
#include "client/reports/core/report_table.h"

#include <cstdint>

ReportRequest branchSalesRequest(std::int32_t branch, DateRange range);
ReportTable readBranchSalesReply(WWWconnection &reply);

ReportRequest branchStockRequest(std::int32_t branch);
ReportTable readBranchStockReply(WWWconnection &reply);

ReportRequest branchLackRequest(std::int32_t branch);
ReportTable readBranchLackReply(WWWconnection &reply);

// `since` is the stamp of the day's 00:00:00.
ReportRequest idleStockRequest(std::int32_t branch, std::int32_t since);
ReportTable readIdleStockReply(WWWconnection &reply);
