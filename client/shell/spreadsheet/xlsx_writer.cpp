#include "client/shell/spreadsheet/xlsx_writer.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <filesystem>
#include <system_error>
#include <xlsxwriter.h>

namespace {

void check(lxw_error error, const std::string &what)
{
    if (error != LXW_NO_ERROR)
        throw SpreadsheetError(what + ": " + lxw_strerror(error));
}

void writeCell(lxw_worksheet *worksheet, const CellAddress &address, const CellValue &value)
{
    const auto row = lxw_row_t(address.row - 1);
    const auto column = lxw_col_t(address.column - 1);
    const std::string where = "cell " + columnLetters(address.column) + std::to_string(address.row);
    if (const auto *text = std::get_if<std::string>(&value))
        check(worksheet_write_string(worksheet, row, column, text->c_str(), nullptr), where);
    else if (const auto *number = std::get_if<double>(&value))
        check(worksheet_write_number(worksheet, row, column, *number, nullptr), where);
    else
        check(worksheet_write_boolean(worksheet, row, column, std::get<bool>(value), nullptr), where);
}

void writeWorkbook(const WorkbookModel &model, const std::string &path)
{
    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw SpreadsheetError("cannot start workbook " + path);
    try {
        for (const Sheet &sheet : model.sheets) {
            lxw_worksheet *worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
            if (!worksheet)
                throw SpreadsheetError("bad sheet name " + sheet.name);
            for (const auto &[address, value] : sheet.cells)
                writeCell(worksheet, address, value);
        }
    } catch (...) {
        // Closing is the only way to free the workbook; it writes a file we drop.
        workbook_close(workbook);
        throw;
    }
    check(workbook_close(workbook), "cannot write " + path);
}

} // namespace

void writeXlsx(const WorkbookModel &model, const std::string &path)
{
    const std::string partial = path + ".saving";
    try {
        writeWorkbook(model, partial);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw SpreadsheetError("cannot write " + path);
    }
}
