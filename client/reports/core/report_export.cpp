/*
 * Turns a report grid into sheet cells and writes them to a spreadsheet file. exportSheet skips
 * narrow key columns and empty cells, and converts numeric cells through exportedCell.
 * writeReportExport fixes the file name with exportFileName and copies each cell into the
 * workbook. It then saves and reports either the saved name or the error.
 */
#include "client/reports/core/report_export.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/core/number_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr int keyColumnWidth = 5;

bool endsWithIgnoringCase(const std::string &text, const std::string &suffix) {
    // Compares from the end of both strings. The suffix is given in lower case, so only the text's
    // letters are folded: "X.XLSX" matches ".xlsx".
    return text.size() >= suffix.size() &&
           std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char wanted, char actual) { return std::tolower(static_cast<unsigned char>(actual)) == wanted; });
}

CellValue exportedCell(const ReportTable &grid, std::size_t row, std::size_t column) {
    const std::string &text = grid.rows[row][column];
    if (row == 0 || !grid.numeric[column] || text.empty()) return text;
    try {
        return parseFloatText(text);
    } catch (const NumberConversionError &) {
        return text;  // a label such as "總數" or "NAN" stays a text
    }
}

}  // namespace

Sheet exportSheet(const ReportTable &grid) {
    Sheet sheet;
    int sheetColumn = 0;
    for (std::size_t column = 0; column < grid.widths.size(); ++column) {
        // Skipped columns take no sheet column, so later columns move left: widths 5, 100, 300 put
        // grid columns 1 and 2 into sheet columns 1 and 2.
        if (grid.widths[column] <= keyColumnWidth) continue;
        ++sheetColumn;
        for (std::size_t row = 0; row < grid.rows.size(); ++row) {
            CellValue value = exportedCell(grid, row, column);
            if (const auto *text = std::get_if<std::string>(&value); text && text->empty()) continue;
            sheet.cells[CellAddress{static_cast<int>(row) + 1, sheetColumn}] = std::move(value);
        }
    }
    return sheet;
}

std::string exportFileName(const std::string &chosen) {
    if (endsWithIgnoringCase(chosen, ".xlsx")) return chosen;
    if (endsWithIgnoringCase(chosen, ".xls")) return chosen + "x";
    return chosen + ".xlsx";
}

ExportOutcome writeReportExport(const ReportTable &grid, const std::string &chosen) {
    ExportOutcome outcome;
    outcome.fileName = exportFileName(chosen);
    try {
        TZelboExcel workbook;
        workbook.setVisible(false);
        for (const auto &[address, value] : exportSheet(grid).cells) {
            if (const auto *number = std::get_if<double>(&value))
                workbook.setCellValue(address.column, address.row, *number);
            else
                workbook.setCellValue(address.column, address.row, std::get<std::string>(value));
        }
        // On success, outcome.fileName is replaced by the name the workbook reports as saved.
        outcome.written = workbook.saveAs(outcome.fileName);
        if (outcome.written)
            outcome.fileName = workbook.savedFileName();
        else
            outcome.error = workbook.lastError();
        // quit runs after a failed save too, but not when an exception leaves the try block.
        workbook.quit();
    } catch (const SpreadsheetError &failure) {
        outcome.error = failure.what();
    }
    return outcome;
}
