#pragma once
// One period's documents as a matrix of products (rows) by branches
// (columns): purchase amounts (PO_A), sales at cost (SO_A), sales quantities
// (SO_Q) and sales at cost as real numbers with two decimals (SO_P).
#include "server/reports/report_context.h"

void purchaseAmountMatrix(ReportContext &context);
void salesAmountMatrix(ReportContext &context);
void salesQuantityMatrix(ReportContext &context);
void salesRealAmountMatrix(ReportContext &context);
