#pragma once
#include "client/shell/spreadsheet/workbook_model.h"

#include <string>

// Reads every sheet of an .xlsx file (shared and inline strings, numbers,
// truth values, the cached results of formulas). Throws SpreadsheetError when
// the file is not a readable .xlsx workbook.
WorkbookModel readXlsx(const std::string &path);
