#pragma once
// Storing a product sheet that was read and checked whole: row by row, each
// product with its opening stock per branch, creating the categories the
// sheet names and the shop does not have yet. The first refusal stops the
// import; the rows before it stay stored and the rest are not sent.
#include "client/shell/productlogic/product_sheet.h"
#include "common/core/date_time.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>
#include <vector>

// The product list's categories: the names of its category combo after
// "所有", and `categoryOids` in the same order. New categories are appended
// to both.
struct ProductCategories {
    std::vector<std::string> names;
    std::vector<std::int32_t> oids;
};

struct ProductImportResult {
    int stored = 0;
    int refusedRow = 0;        // the sheet row refused, 0 when all were stored
    std::string refusedCategory;  // set when the refusal was of a new category
    int skipped = 0;           // rows after the refused one, not sent
};

// Throws ConnectionLost; the rows stored until then stay stored.
ProductImportResult storeProductSheet(WWWconnection &connection, const ProductSheet &sheet,
                                      const std::vector<std::int32_t> &branchOids,
                                      ProductCategories &categories, std::int32_t employee,
                                      dbDateTime now);

// What the employee is told at the end of an import of `file`.
std::string productImportText(const ProductImportResult &result, const std::string &file);
