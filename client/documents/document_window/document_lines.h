#pragma once
// The lines of a document window as they are saved: every row that holds a
// product, in grid order. Empty rows in between are skipped, never taken as
// the end of the document. Quantities and prices are checked to fit what the
// wire carries (an int32 quantity, a real4 price) before they are converted.
#include "client/documents/items/item_line_table.h"

#include <QString>

#include <cstdint>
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
    int price = -1;  // -1: the document has no price of its own
};

// A quantity cell: a number (separators allowed, decimals cut toward zero)
// within int32. Nothing for anything else.
std::optional<std::int32_t> readLineQuantity(const QString &text);
// A price cell: a number that a real4 holds. Nothing for anything else.
std::optional<float> readLinePrice(const QString &text);

// The message for a cell that holds no usable number.
QString badNumberMessage(const QString &columnTitle, const QString &text);

struct BadLineCell {
    int row = 0;
    int column = 0;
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
