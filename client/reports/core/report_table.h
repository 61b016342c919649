#pragma once
// What a report window's grid holds, without the grid: row 0 is the header,
// the last row is the totals row when `totalsRow` is set, and the columns
// after `lastLeftColumn` are drawn and printed right-aligned.
#include <string>
#include <vector>

using ReportRow = std::vector<std::string>;

struct ReportTable {
    std::vector<int> widths;     // pixels, one per column
    std::vector<ReportRow> rows; // row 0 = header; every row has widths.size() cells
    int lastLeftColumn = 0;
    // Columns that hold numbers: written to a spreadsheet as numbers, and
    // (where the window's sort rule says so) sorted by value.
    std::vector<bool> numeric;
    bool totalsRow = false;

    ReportTable() = default;
    // One header row of the given titles and widths.
    ReportTable(std::vector<std::string> titles, std::vector<int> columnWidths, int lastLeft);
    // `columns` empty columns (an empty header row).
    static ReportTable blank(int columns, int lastLeft);

    int columnCount() const { return static_cast<int>(widths.size()); }
    int rowCount() const { return static_cast<int>(rows.size()); }
    // Rows below the header that are not the totals row.
    int dataRowCount() const;
    // The header becomes a fixed row once anything is below it.
    bool headerFixed() const { return rows.size() > 1; }
    int totalWidth() const;

    // Appends a row, padded with empty cells or cut to the column count.
    void addRow(ReportRow row);
    // Marks every column after `lastLeftColumn` as numeric.
    void numbersAfterLastLeft();
};
