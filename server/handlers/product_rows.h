#pragma once
// A product has exactly one row per branch: a new product gets a row for
// every branch the request left out, and a new branch a row in every product.
#include "common/records/master_records.h"

#include <cstdint>
#include <vector>

class zelboDatabase;

// The rows of a new product: those sent, in their order, then a row with
// quantity and minimum stock 0 for every other branch, in oid order. False
// when a row names a branch that does not exist or names one branch twice.
bool completeProductRows(zelboDatabase &db, const std::vector<BranchInfo> &sent, std::vector<BranchInfo> &rows);

// Adds a row for the new branch at the end of every product (quantity 0,
// minimum stock that of the product's first row) and raises each product's
// version, so that an edit begun before the branch existed is refused.
void addBranchToEveryProduct(zelboDatabase &db, std::int32_t branch);
