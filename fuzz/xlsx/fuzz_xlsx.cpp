// The .xlsx reader of the imports on any file: a workbook or SpreadsheetError.
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xlsx_reader.h"
#include "fuzz/support/scratch_folder.h"

#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string path = (scratchFolder() / "import.xlsx").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    try {
        readXlsx(path);
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
