// The .xls reader of the imports on any file: a workbook or SpreadsheetError.
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xls_reader.h"
#include "fuzz/support/scratch_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    try {
        readXls(writeInputFile("import.xls", data, size).string());
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
