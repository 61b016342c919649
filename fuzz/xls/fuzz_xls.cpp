// The .xls reader of the imports on any file: a workbook or SpreadsheetError.
#include "client/shell/spreadsheet/isolated_read.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xls_reader.h"
#include "fuzz/support/scratch_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Well inside the fuzzer's own time-out, so that a file the library never
    // finishes is stopped as the client stops it.
    setFileReaderDeadline(std::chrono::seconds(5));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    try {
        readXls(writeInputFile("import.xls", data, size).string());
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
