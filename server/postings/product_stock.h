#pragma once
// Helpers shared by the postings: opening a line's product, finding its row
// for a branch, and changing quantities without leaving int32.
#include "common/records/master_records.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

class zelboDatabase;

// What a posting reads of a document line's product: its name, total
// quantity and two costs, and its rows for `branches` (the only rows a
// posting moves); nothing else of it is loaded. Throws PostingError when
// the reference leads nowhere.
Product openLineProduct(zelboDatabase &db, std::int32_t productOid, std::initializer_list<std::int32_t> branches);

// The product's first row for the branch, or nullptr.
BranchInfo *rowOfBranch(Product &product, std::int32_t branch);

// Stores what a posting changes in a product: its total quantity, its two
// costs, its version and the quantity of its rows for `branches`, the only rows a posting
// moves. Every statement here runs under the write lock, once per document
// line: rewriting the whole product, or looking up each of its rows, made
// postings several times slower.
void storeStock(zelboDatabase &db, const Product &product, std::initializer_list<std::int32_t> branches);

// value + change, or nothing when the sum is outside int32.
std::optional<std::int32_t> shiftedQuantity(std::int32_t value, std::int64_t change);
