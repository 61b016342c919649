#pragma once
// The products a report walks, in the order the report names, and the map
// from a document line's product oid to the product's slot in that order.
#include "common/db/zelbo_database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class ProductOrder {
    name,             // "order by name"
    categoryAndName,  // "order by category,name": category oid, then name
    barcode,          // "order by barcode"
};

// Sums over all of a product's branch rows.
struct BranchRowTotals {
    std::int64_t quantity = 0;
    std::int64_t bound = 0;
    std::int64_t surplus = 0;   // quantity - bound of the rows not below their bound
    std::int64_t shortage = 0;  // bound - quantity of the rows below it
};

struct ProductEntry {
    std::int32_t oid = 0;
    std::int32_t category = 0;
    std::string categoryName;  // empty when the category is missing
    std::string barcode;
    std::string id;
    std::string name;
    double averageCost = 0;
    std::int32_t quantity = 0;
    // The product's row at ProductSelection::branch, when it has one.
    std::optional<std::int32_t> branchQuantity;
    std::int32_t branchBound = 0;
    BranchRowTotals rowTotals;  // filled when ProductSelection::rowTotals
};

struct ProductSelection {
    ProductOrder order = ProductOrder::name;
    std::optional<std::int32_t> category;  // only this category
    bool inStockOnly = false;              // total quantity above 0
    std::optional<std::int32_t> branch;    // read each product's row there
    bool rowTotals = false;
};

std::vector<ProductEntry> selectProducts(zelboDatabase &database, const ProductSelection &selection);

// Oid -> index of the product in the selection, by binary search over the
// sorted oids; -1 for a product outside the selection.
class ProductSlots {
public:
    explicit ProductSlots(const std::vector<ProductEntry> &products);
    int indexOf(std::int32_t oid) const;

private:
    std::vector<std::pair<std::int32_t, int>> sorted_;
};
