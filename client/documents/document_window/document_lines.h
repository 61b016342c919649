#pragma once
// The lines of a document window as they are saved: every row that holds a
// product, in grid order. Empty rows in between are skipped, never taken as
// the end of the document. Quantities are whole numbers read the one way
// every document reads them (parseQuantityText); prices must fit a real4.
// A cell that cannot be read is refused as it is typed and again at save.
#include "client/documents/items/item_line_table.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct DocumentLine {
    std::int32_t product = 0;
    std::int32_t quantity = 0;
    float price = 0;  // 0 in documents without a price column

    bool operator==(const DocumentLine &) const = default;
};

// Where a document grid keeps the numbers it sends.
struct LineNumberColumns {
    int quantity = 3;
    int price = -1;               // -1: the document has no price of its own
    bool positiveQuantity = false;  // a transfer moves at least one unit a line
};

// A quantity cell (parseQuantityText). Nothing for anything else.
std::optional<std::int32_t> readLineQuantity(const QString &text);
// A price cell: a plain decimal number (separators allowed, no exponent) that
// a real4 holds. Nothing for anything else.
std::optional<float> readLinePrice(const QString &text);

// Why `text` cannot stand in number column `column` (titled `title`), or
// nothing when it can or the column holds no number.
std::optional<QString> lineCellProblem(const LineNumberColumns &columns, int column, const QString &title,
                                       const QString &text);

struct BadLineCell {
    int row = 0;
    int column = 0;
    QString message;
};

struct LineReading {
    std::vector<DocumentLine> lines;
    std::optional<BadLineCell> bad;  // the first cell that could not be read
};

// Every row from 1 that holds a product.
std::vector<int> productRows(const ItemLineTable &table);
LineReading readDocumentLines(const ItemLineTable &table, const LineNumberColumns &columns);

// Moves every row below `row` up one and empties the last row: the number of
// rows stays.
void removeLineRow(ItemLineTable &table, int row, int columns);

// The codes typed over after a line's product was looked up: the row and the
// code of the product it still holds. A row's entry goes when a product is
// looked up for it again; removing a row moves the entries below it up.
class RetypedCodes {
public:
    // Keeps the first code: typing twice still compares with the product's.
    void typed(int row, const QString &productCode) { codes.emplace(row, productCode); }
    void lookedUp(int row) { codes.erase(row); }
    void rowRemoved(int row);
    void clear() { codes.clear(); }
    std::optional<QString> productCode(int row) const;

private:
    std::map<int, QString> codes;
};

// The first row whose code cell does not name the product it holds: a code
// typed and never looked up, or one typed over without looking it up again.
std::optional<int> firstUnmatchedCode(const ItemLineTable &table, const RetypedCodes &retyped);
