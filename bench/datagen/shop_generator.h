#pragma once
// A synthetic shop for the benchmarks: P products with a row at each of B
// branches, and about L document lines spread over one year of purchases,
// sales, transfers and stock adjustments. Always the same data for the same
// sizes (fixed random seed).
#include "common/core/date_time.h"
#include "common/db/zelbo_database.h"

#include <cstdint>

struct ShopSize {
    int products = 10000;
    int branches = 5;
    int lines = 100000;
    // Lines of each purchase, sale and transfer; fewer lines make more
    // documents for the same L (the paging benchmark wants many).
    int linesPerDocument = 10;
};

// The year the documents fall in.
constexpr dbDateTime shopYearStart = 1704067200;  // 2024-01-01 00:00
constexpr dbDateTime shopYearEnd = shopYearStart + 366 * 86400 - 1;

struct ShopKeys {
    std::int32_t firstBranch = 0;
    std::int32_t firstProduct = 0;
    std::int32_t firstSupplier = 0;
};

// Fills an empty, open database inside one transaction of its own.
ShopKeys generateShop(zelboDatabase &database, const ShopSize &size);
