#pragma once
// A report grid written to a spreadsheet file: the header in sheet row 1,
// every column but the narrow key column (5 pixels or less) from sheet
// column A on, and the numeric columns below the header as numbers.
#include "client/reports/core/report_table.h"
#include "client/shell/spreadsheet/workbook_model.h"

#include <string>

// The cells the export writes.
Sheet exportSheet(const ReportTable &grid);

// The file a chosen name is written as: spreadsheets are saved as .xlsx, so
// "x.xls" becomes "x.xlsx" and a name without ".xlsx" gets it appended.
std::string exportFileName(const std::string &chosen);

struct ExportOutcome {
    bool written = false;
    std::string fileName;  // the file actually written
    std::string error;
};

// Writes the grid to exportFileName(chosen) through a temporary file: an
// existing file is replaced only once the new one is complete.
ExportOutcome writeReportExport(const ReportTable &grid, const std::string &chosen);
