#pragma once
// The line grid of a document window as the item entry sees it: texts in
// rows and columns, row 0 the header, lines in rows 1 .. rows() - 1. Each
// document window lends its grid through this interface.
#include <QString>

#include <cstdint>

class ItemLineTable {
public:
    virtual ~ItemLineTable() = default;
    virtual int rows() const = 0;
    virtual QString cell(int row, int column) const = 0;
    virtual void setCell(int row, int column, const QString &text) = 0;
    // Adds an empty row after the last and returns its index.
    virtual int appendEmptyRow() = 0;
};

// Column 0 of every document grid holds the line's product oid.
// The product of a line, 0 for an empty row.
std::int32_t lineProduct(const ItemLineTable &lines, int row);
// The first row without a product, or a new row at the end.
int firstEmptyLine(ItemLineTable &lines);

// Column 1 of every document grid holds the line's product code.
inline constexpr int lineCodeColumn = 1;

// The message for a number cell that holds no usable number.
QString badNumberMessage(const QString &columnTitle, const QString &text);
// A line's quantity, read the one way every document reads it
// (parseQuantityText). Throws NumberConversionError with the message above
// when the text is no quantity.
std::int32_t lineQuantity(const QString &text);
// The quantity of a line after `count` more; throws as lineQuantity, also
// when the sum no longer fits.
std::int32_t addedQuantity(const QString &text, std::int32_t count);

// A quantity, price or amount as the document grids show it.
QString briefNumber(double value);
