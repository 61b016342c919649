#pragma once
// Helpers shared by the postings: opening a line's product, finding its row
// for a branch, and changing quantities without leaving int32.
#include "common/records/master_records.h"

#include <cstdint>
#include <optional>

class zelboDatabase;

// The product of a document line; throws PostingError when the reference
// leads nowhere.
Product openLineProduct(zelboDatabase &db, std::int32_t productOid);

// The product's first row for the branch, or nullptr.
BranchInfo *rowOfBranch(Product &product, std::int32_t branch);

// Stores what a posting changes in a product: its total quantity, its two
// costs and the quantity of each branch row. Rewriting the whole product with
// every row for each document line made postings several times slower.
void storeStock(zelboDatabase &db, const Product &product);

// value + change, or nothing when the sum is outside int32.
std::optional<std::int32_t> shiftedQuantity(std::int32_t value, std::int64_t change);
