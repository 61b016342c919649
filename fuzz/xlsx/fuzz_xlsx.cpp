// The .xlsx reader of the imports on any file: a workbook or SpreadsheetError.
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xlsx_reader.h"
#include "fuzz/support/scratch_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    try {
        readXlsx(writeInputFile("import.xlsx", data, size).string());
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
