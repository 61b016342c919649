#pragma once
// The stock reports: the stock value of every product (STOCK, the one reply
// sent compressed), the counting sheet (STOCK_TAKE), one branch's stock
// (B_STOCK) and the goods below their minimum at a branch (B_LACK).
#include "server/reports/report_context.h"

void stockValueReport(ReportContext &context);
void stockTakeReport(ReportContext &context);
void branchStockReport(ReportContext &context);
void branchLackReport(ReportContext &context);
