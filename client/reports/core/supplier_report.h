#pragma once
// The goods received from one supplier between two dates, per product, with
// the present stock and a suggested order (SUPPLIER).
#include "client/reports/core/report_request.h"
#include "common/protocol/www_connection.h"
#include "client/reports/core/report_table.h"

#include <cstdint>

ReportRequest supplierPurchasesRequest(std::int32_t supplier, DateRange range);
ReportTable readSupplierPurchasesReply(WWWconnection &reply);
