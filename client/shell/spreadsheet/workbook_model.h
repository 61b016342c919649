#pragma once
// The in-memory form of a workbook: sheets of cells, each a text, a number or
// a truth value. Files are read into it whole and written from it whole.
#include <map>
#include <string>
#include <variant>
#include <vector>

// Column and row count from 1, as people name cells (B1 = column 2, row 1).
struct CellAddress {
    int row = 1;
    int column = 1;
    auto operator<=>(const CellAddress &) const = default;
};

// The widest sheet the .xlsx format can hold.
constexpr int maxSheetRows = 1048576;
constexpr int maxSheetColumns = 16384;

bool isValidCellAddress(const CellAddress &address);

using CellValue = std::variant<std::string, double, bool>;

// How a cell is shown: bold or not, and an Excel number format ("#,##0.00",
// "@" for text); an empty format is the general one. Written, not read back.
struct CellStyle {
    bool bold = false;
    std::string numberFormat;
    auto operator<=>(const CellStyle &) const = default;
};

struct Sheet {
    std::string name;
    std::map<CellAddress, CellValue> cells;
    std::map<CellAddress, CellStyle> styles;
    // Column (from 1) to its width in characters; columns not named keep the
    // default width.
    std::map<int, double> columnWidths;
};

struct WorkbookModel {
    std::vector<Sheet> sheets;
};

// An empty workbook with one sheet, as a spreadsheet program starts one.
WorkbookModel newWorkbookModel();

// The text a person sees in the cell under the general number format: whole
// numbers in plain digits (a 13-digit barcode stays 13 digits), other numbers
// with up to 15 significant digits, truth values as TRUE and FALSE.
std::string cellDisplayText(const CellValue &value);

// "A" for 1, "Z" for 26, "AA" for 27.
std::string columnLetters(int column);

// Reads a reference such as "B12"; false when it is not one.
bool parseCellReference(const std::string &reference, CellAddress &address);
