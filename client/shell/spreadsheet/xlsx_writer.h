#pragma once
#include "client/shell/spreadsheet/workbook_model.h"

#include <string>

// Writes the whole workbook as an .xlsx file. The file is written beside the
// target first and then renamed over it, so a failed save leaves any earlier
// file as it was. Throws SpreadsheetError on failure.
void writeXlsx(const WorkbookModel &model, const std::string &path);
