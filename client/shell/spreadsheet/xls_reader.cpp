/*
 * Reads a legacy .xls workbook with libfreexl inside a child process: readXls hands readXlsHere to
 * readInChildProcess, which carries the model or the SpreadsheetError back. readXlsHere first
 * checks the compound file from its bytes, then opens it with freexl and reads every sheet cell by
 * cell through readSheet. Any freexl status other than FREEXL_OK becomes the damaged-file error
 * through check.
 */
#include "client/shell/spreadsheet/xls_reader.h"

#include "client/shell/spreadsheet/compound_file.h"
#include "client/shell/spreadsheet/isolated_read.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <freexl.h>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

struct XlsCloser {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

// The file opened as an .xls (its first bytes say so): whatever the library
// cannot read in it is damage.
void check(int status)
{
    if (status != FREEXL_OK)
        throw SpreadsheetError(damagedFileText);
}

// Whole numbers become doubles; dates and times arrive from the library as text and stay text.
// Null or empty text and every other cell type give false, so that cell is left out of the sheet.
bool toCellValue(const FreeXL_CellValue &cell, CellValue &value)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        value = double(cell.value.int_value);
        return true;
    case FREEXL_CELL_DOUBLE:
        value = cell.value.double_value;
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (cell.value.text_value == nullptr || *cell.value.text_value == '\0')
            return false;
        value = std::string(cell.value.text_value);
        return true;
    default:
        return false;
    }
}

Sheet readSheet(const void *handle, unsigned short index)
{
    Sheet sheet;
    const char *name = nullptr;
    check(freexl_get_worksheet_name(handle, index, &name));
    // A sheet without a name is named by its place: index 0 gives "Sheet1".
    sheet.name = name ? name : "Sheet" + std::to_string(index + 1);
    // The dimensions and cell reads below work on the active worksheet, so it is selected first.
    check(freexl_select_active_worksheet(handle, index));

    unsigned int rows = 0;
    unsigned short columns = 0;
    check(freexl_worksheet_dimensions(handle, &rows, &columns));
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            check(freexl_get_cell_value(handle, row, column, &cell));
            CellValue value;
            // freexl counts rows and columns from 0, the model from 1: row 0, column 0 is stored
            // as A1.
            if (toCellValue(cell, value))
                sheet.cells[CellAddress{int(row) + 1, int(column) + 1}] = std::move(value);
        }
    }
    return sheet;
}

WorkbookModel readXlsHere(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The whole file is read into memory and must pass compoundFileIsWhole before freexl opens it.
    if (!compoundFileIsWhole(bytes))
        throw SpreadsheetError(damagedFileText);

    const void *raw = nullptr;
    const int status = freexl_open(path.c_str(), &raw);
    XlsHandle handle(raw); // freexl wants its handle closed even after a failed open
    check(status);

    unsigned int sheetCount = 0;
    check(freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount));
    WorkbookModel model;
    for (unsigned int index = 0; index < sheetCount; ++index)
        model.sheets.push_back(readSheet(handle.get(), static_cast<unsigned short>(index)));
    // A workbook with no sheets is refused rather than returned empty.
    if (model.sheets.empty())
        throw SpreadsheetError("活頁簿沒有工作表.");
    return model;
}

} // namespace

WorkbookModel readXls(const std::string &path)
{
    // libfreexl overruns its own stack on some damaged files: it reads in a
    // child process of its own.
    return readInChildProcess([&path] { return readXlsHere(path); });
}
