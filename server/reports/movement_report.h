#pragma once
// Every movement of one product at one branch in a period (B_PRODUCT): sales,
// purchases, adjustments, transfers out and transfers in, then the present
// stock at the branch.
#include "server/reports/report_context.h"

void productMovementReport(ReportContext &context);
