#pragma once
// Sales of one branch per product (B_SO) and the sales documents of one
// product at one branch (SO_PRODUCT, the drill-down of the sales matrices).
#include "server/reports/report_context.h"

void branchSalesReport(ReportContext &context);
void productSalesReport(ReportContext &context);
