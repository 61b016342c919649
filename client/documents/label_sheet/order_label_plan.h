#pragma once
// Which labels a purchase order prints: one per unit of each line whose
// product is marked for labels. A product whose code its symbology refuses
// (none at all, not digits, or a wrong check digit), or whose quantity is not
// a number, is left out and named; the other lines still print.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/barcode/barcode_types.h"
#include "common/records/master_records.h"

struct LabelOrderLine {
    std::int32_t productOid = 0;
    std::string quantityText;  // as the order's grid shows it
};

struct ProductLabels {
    std::string barcode;
    std::string name;
    std::string description1;
    std::string description2;
    int count = 0;
};

struct OrderLabelPlan {
    std::vector<ProductLabels> products;  // in the order's line order
    std::vector<std::string> skipped;     // "<name> (<barcode>): <reason>", "<name>: 沒有條碼."
    bool anyMarked = false;               // some product is marked for labels

    int labelCount() const;
};

// nullopt when the product cannot be read (that line gets no labels).
using ProductLookup = std::function<std::optional<Product>(std::int32_t oid)>;

OrderLabelPlan planOrderLabels(const std::vector<LabelOrderLine> &lines, TBarcodeType type,
                               const ProductLookup &lookup);
