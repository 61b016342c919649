#pragma once
#include "client/shell/spreadsheet/workbook_model.h"

#include <string>

// Reads every sheet of a legacy .xls (BIFF) file. Dates come as their ISO
// texts ("2024-03-01"). Throws SpreadsheetError when the file cannot be read.
WorkbookModel readXls(const std::string &path);
