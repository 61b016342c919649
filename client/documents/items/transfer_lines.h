#pragma once
// The lines of a transfer: one line per product, whatever its cost. The
// "售價" column is worked out once, when the line is made, and left alone
// when more of the product comes.
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/line_finder.h"
#include "common/wire/product_summary.h"

#include <cstdint>

namespace TransferColumn {
inline constexpr int oid = 0;  // empty marks an empty row
inline constexpr int code = 1;
inline constexpr int quantity = 2;
inline constexpr int value = 3;
inline constexpr int name = 4;
} // namespace TransferColumn

// Where an entry finds the lines of a transfer: by product alone.
LineFinder transferLineFinder(const ItemLineTable &lines);
QString transferLineKey(std::int32_t productOid);

// Adds the count to the row's quantity. Throws NumberConversionError when
// the quantity text cannot be read.
void addToTransferLine(ItemLineTable &lines, int row, std::int32_t count);

// Writes the product into the finder's blank row (the first, or a new row at
// the end) with the value count x price; returns the row.
int startTransferLine(ItemLineTable &lines, LineFinder &finder, const ProductSummary &product, std::int32_t count);
