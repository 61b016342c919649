/*
 * Helpers over the workbook model: address bounds, a fresh one-sheet workbook, a cell value's text
 * under the general format, and conversions between column numbers and letters and between
 * "B12"-style references and addresses.
 */
#include "client/shell/spreadsheet/workbook_model.h"

#include <cmath>
#include <cstdio>

bool isValidCellAddress(const CellAddress &address)
{
    return address.row >= 1 && address.row <= maxSheetRows && address.column >= 1 &&
           address.column <= maxSheetColumns;
}

WorkbookModel newWorkbookModel()
{
    WorkbookModel model;
    Sheet sheet;
    sheet.name = "Sheet1";
    model.sheets.push_back(sheet);
    return model;
}

static std::string numberText(double number)
{
    if (!std::isfinite(number))
        return "#NUM!";
    if (number == 0)
        return "0";
    char buffer[64];
    // Whole numbers that a double holds exactly are shown digit for digit.
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", number);
    std::string text = buffer;
    // Spreadsheets write the exponent as "1E+20".
    if (const auto e = text.find('e'); e != std::string::npos)
        text[e] = 'E';
    return text;
}

std::string cellDisplayText(const CellValue &value)
{
    if (const auto *text = std::get_if<std::string>(&value))
        return *text;
    if (const auto *number = std::get_if<double>(&value))
        return numberText(*number);
    return std::get<bool>(value) ? "TRUE" : "FALSE";
}

std::string columnLetters(int column)
{
    std::string letters;
    while (column > 0) {
        // Letters count from 1 with no zero digit: 28 gives (27 % 26) = 1, "B", then column 27 /
        // 26 = 1 gives "A", so "AB".
        const int digit = (column - 1) % 26;
        letters.insert(letters.begin(), char('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

bool parseCellReference(const std::string &reference, CellAddress &address)
{
    std::size_t i = 0;
    long column = 0;
    // Only capital letters count, and accumulation stops once the column passes the maximum so the
    // long cannot overflow; a letter left over then fails the digit loop. "AB12" gives column 28,
    // row 12.
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && column <= maxSheetColumns) {
        column = column * 26 + (reference[i] - 'A' + 1);
        ++i;
    }
    // A reference needs at least one letter followed by at least one digit.
    if (i == 0 || i == reference.size())
        return false;
    long row = 0;
    for (; i < reference.size(); ++i) {
        // Checking the row before multiplying keeps it from overflowing on a long run of digits.
        if (reference[i] < '0' || reference[i] > '9' || row > maxSheetRows)
            return false;
        row = row * 10 + (reference[i] - '0');
    }
    const CellAddress parsed{int(row), int(column)};
    if (row > maxSheetRows || column > maxSheetColumns || !isValidCellAddress(parsed))
        return false;
    address = parsed;
    return true;
}
