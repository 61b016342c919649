#pragma once
// A report grid as an export table: the grid's rows from sheet row 1 (no
// title block), every column but the narrow key column, and the report's
// number columns (which need not follow `lastLeftColumn`: B_LACK draws every
// column left-aligned) written as numbers.
#include "client/reports/core/report_table.h"
#include "client/shell/export/export_table.h"

class StringGridModel;

ExportTable reportExportTable(const StringGridModel &grid, const ReportTable &report);
