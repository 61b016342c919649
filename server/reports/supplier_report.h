#pragma once
// Purchases from one supplier in a period, per product, with the average
// price paid and a purchase suggestion (SUPPLIER).
#include "server/reports/report_context.h"

void supplierPurchaseReport(ReportContext &context);
