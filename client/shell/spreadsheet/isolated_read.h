#pragma once
// Runs a file reader in a child process and takes the workbook back through
// a pipe. For readers built on libraries that cannot be trusted with hostile
// files (libfreexl overruns its own stack on some damaged .xls files, and
// loops for ever on others): a crash, corruption or a reader that does not
// finish within the deadline stays in the child and becomes a
// SpreadsheetError.
#include "client/shell/spreadsheet/workbook_model.h"

#include <chrono>
#include <functional>
#include <string>

// `read` runs in the child; its SpreadsheetError comes back as the same
// error. `path` names the file in the error of a child that died.
WorkbookModel readInChildProcess(const std::function<WorkbookModel()> &read, const std::string &path);

// How long a reader may take before it is stopped (30 s unless set).
void setFileReaderDeadline(std::chrono::milliseconds deadline);
