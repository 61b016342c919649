/*
 * Writes a WorkbookModel to a new .xlsx file through libxlsxwriter. Each sheet becomes a worksheet
 * with its column widths and cells, and each cell's style is turned into a format that is made
 * once and then shared. The workbook is produced under the partial name that
 * writeThroughPartialFile hands over, and any libxlsxwriter error becomes a SpreadsheetError
 * naming the cell or column involved.
 */
#include "client/shell/spreadsheet/xlsx_writer.h"

#include "client/shell/spreadsheet/partial_file.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <map>
#include <xlsxwriter.h>

namespace {

void check(lxw_error error, const std::string &what)
{
    if (error != LXW_NO_ERROR)
        throw SpreadsheetError(what + ": " + lxw_strerror(error));
}

// One workbook format per distinct cell style; the workbook owns them.
class Formats {
public:
    // The formats belong to `workbook` and stay valid only until it is closed, so a Formats lives
    // inside writeWorkbook's try block.
    explicit Formats(lxw_workbook *workbook) : workbook(workbook) {}

    lxw_format *of(const CellStyle &style)
    {
        // The default style gets no format, which libxlsxwriter writes as the default cell look.
        if (style == CellStyle())
            return nullptr;
        // A format is added only the first time a style is seen; later cells with an equal style
        // get the cached pointer.
        auto [place, added] = made.try_emplace(style, nullptr);
        if (added) {
            place->second = workbook_add_format(workbook);
            if (!place->second)
                throw SpreadsheetError("cannot add a cell format");
            if (style.bold)
                format_set_bold(place->second);
            if (!style.numberFormat.empty())
                format_set_num_format(place->second, style.numberFormat.c_str());
        }
        return place->second;
    }

private:
    lxw_workbook *workbook;
    std::map<CellStyle, lxw_format *> made;
};

void writeCell(lxw_worksheet *worksheet, const CellAddress &address, const CellValue &value, lxw_format *format)
{
    // Model addresses count from 1, libxlsxwriter's from 0: B3 (row 3, column 2) is written at row
    // 2, column 1.
    const auto row = lxw_row_t(address.row - 1);
    const auto column = lxw_col_t(address.column - 1);
    const std::string where = "cell " + columnLetters(address.column) + std::to_string(address.row);
    // A value that is neither text nor number is written as a truth value.
    if (const auto *text = std::get_if<std::string>(&value))
        check(worksheet_write_string(worksheet, row, column, text->c_str(), format), where);
    else if (const auto *number = std::get_if<double>(&value))
        check(worksheet_write_number(worksheet, row, column, *number, format), where);
    else
        check(worksheet_write_boolean(worksheet, row, column, std::get<bool>(value), format), where);
}

const CellStyle &styleAt(const Sheet &sheet, const CellAddress &address)
{
    // A cell without a stored style gets the default style, which Formats turns into no format.
    static const CellStyle plain;
    const auto found = sheet.styles.find(address);
    return found == sheet.styles.end() ? plain : found->second;
}

void writeWorkbook(const WorkbookModel &model, const std::string &path)
{
    lxw_workbook *workbook = workbook_new(path.c_str());
    if (!workbook)
        throw SpreadsheetError("cannot start workbook " + path);
    try {
        Formats formats(workbook);
        for (const Sheet &sheet : model.sheets) {
            lxw_worksheet *worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
            if (!worksheet)
                throw SpreadsheetError("bad sheet name " + sheet.name);
            // Each width is set on a range that starts and ends at the same column, before any of
            // that sheet's cells are written.
            for (const auto &[column, width] : sheet.columnWidths)
                check(worksheet_set_column(worksheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr),
                      "column " + columnLetters(column));
            for (const auto &[address, value] : sheet.cells)
                writeCell(worksheet, address, value, formats.of(styleAt(sheet, address)));
        }
    } catch (...) {
        // Closing is the only way to free the workbook; it writes a file we drop.
        workbook_close(workbook);
        throw;
    }
    // The file is written when the workbook is closed, so a failure to write shows up only here.
    check(workbook_close(workbook), "cannot write " + path);
}

} // namespace

void writeXlsx(const WorkbookModel &model, const std::string &path)
{
    // writeWorkbook writes only under the partial name it is given, never under `path` itself.
    writeThroughPartialFile(path, [&](const std::string &partial) { writeWorkbook(model, partial); });
}
