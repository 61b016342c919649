#pragma once
// Goods in stock at a branch that have not moved there since a date
// (B_NOACTION: sales, purchases and transfers count as movements) or have not
// been sold there since it (B_NOSALE).
#include "server/reports/report_context.h"

#include <string>

void idleStockReport(ReportContext &context);
void unsoldStockReport(ReportContext &context);

// The one query behind both: the latest document date per product among the
// branch's documents (cancelled ones included), the branch bound to ?1.
std::string lastMovementSql(bool salesOnly);
