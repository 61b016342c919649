#pragma once
// The company-wide reports: the matrices of shipment amounts (SO_A), shipped
// quantities (SO_Q) and receipts (PO_A) per product and branch, and the stock
// value of all goods (STOCK).
#include "client/reports/core/report_kinds.h"
#include "client/reports/core/report_request.h"
#include "common/protocol/www_connection.h"
#include "client/reports/core/report_table.h"

// Report must be one of the three matrices.
ReportRequest matrixRequest(Report report, DateRange range);
// Columns: ID, product name, one per branch, total, and for SO_Q and PO_A
// stock, surplus and shortage. The server sends the header and totals rows.
ReportTable readMatrixReply(WWWconnection &reply, Report report);
// The branch columns of a matrix: 2 to lastBranchColumn.
int lastBranchColumn(const ReportTable &matrix, Report report);

ReportRequest stockValueRequest();
// Reads an inflated STOCK reply (see inflateReply) and adds the totals row.
ReportTable readStockValueReply(WWWconnection &reply);
