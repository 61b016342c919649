#pragma once
// The lines of a transfer: one line per product, whatever its cost. The
// "售價" column is worked out once, when the line is made, and left alone
// when more of the product comes.
#include "client/documents/items/item_line_table.h"
#include "common/wire/product_summary.h"

#include <cstdint>

namespace TransferColumn {
inline constexpr int oid = 0;  // empty marks an empty row
inline constexpr int code = 1;
inline constexpr int quantity = 2;
inline constexpr int value = 3;
inline constexpr int name = 4;
} // namespace TransferColumn

// The row that holds the product, 0 when none does.
int findTransferLine(const ItemLineTable &lines, std::int32_t productOid);

// Adds the count to the row's quantity. Throws NumberConversionError when
// the quantity text cannot be read.
void addToTransferLine(ItemLineTable &lines, int row, std::int32_t count);

// Writes the product into the first blank row (or a new row at the end) with
// the value count x price; returns the row.
int startTransferLine(ItemLineTable &lines, const ProductSummary &product, std::int32_t count);
