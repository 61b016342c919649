#pragma once
// Runs a file reader in a child process and takes the workbook back through
// a pipe. For readers built on libraries that cannot be trusted with hostile
// files (libfreexl overruns its own stack on some damaged .xls files, and
// loops for ever on others): a crash, corruption or a reader that does not
// finish within the deadline stays in the child and becomes a
// SpreadsheetError. While the child reads, the program waits in a
// FileReadWait (when one is set), so that its windows stay alive and the
// employee can stop the reader.
#include "client/shell/spreadsheet/workbook_model.h"

#include <chrono>
#include <functional>
#include <memory>

// `read` runs in the child; its SpreadsheetError comes back as the same
// error. A child that died, or was stopped, is an error without the file's
// name: the caller names the file.
WorkbookModel readInChildProcess(const std::function<WorkbookModel()> &read);

// How long a reader may take before it is stopped (30 s unless set). An
// answer the reader has begun is always taken whole, however late it is
// looked at.
void setFileReaderDeadline(std::chrono::milliseconds deadline);

// The clock the deadline is measured on: the steady clock, unless a test
// sets one of its own (an empty one sets the steady clock back).
using FileReaderClock = std::function<std::chrono::steady_clock::time_point()>;
void setFileReaderClock(FileReaderClock now);

// What the program does while a reader works (made by the windows' side,
// file_read_wait_box.h): it is asked again and again until the child has
// answered.
class FileReadWait {
public:
    virtual ~FileReadWait() = default;
    // Lets the program go on for a moment; false once the employee asked to
    // stop the reader.
    virtual bool keepWaiting() = 0;
};

struct FileReadWaitSettings {
    // Opens the wait of one read; without it a read simply waits.
    std::function<std::unique_ptr<FileReadWait>()> open;
    // How often a waiting read asks its wait.
    std::chrono::milliseconds interval{50};
};

// The wait of every later read.
void setFileReadWait(FileReadWaitSettings settings);

// The error of a reader the employee stopped.
const char *fileReaderStoppedText();
