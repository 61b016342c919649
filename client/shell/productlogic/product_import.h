#pragma once
// Storing a product sheet that was read and checked whole: first the rows
// whose product is stored already (an earlier import of the same sheet that
// stopped part-way) are found and left out, then the others are stored row
// by row, each product with its opening stock per branch, creating the
// categories the sheet names and the shop does not have yet. The first
// refusal or a lost connection stops the import; the rows before it stay
// stored, and the result says how many and which row stopped it.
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
    enum class Stop {
        none,              // every row was stored or found stored
        categoryRefused,   // the server refused the row's new category
        productRefused,    // the server refused the row's product
        barcodeStored,     // ... and its barcode turned out to be stored already
        connectionLost,    // the row's request, or a look-up, went unanswered
    };
    int stored = 0;
    std::vector<int> present;  // sheet rows found stored already, not sent again
    Stop stop = Stop::none;
    int stoppedRow = 0;        // the sheet row that stopped it; 0 when none was sent
    std::string category;      // the refused new category
    std::string reason;        // the server's own reason for the refusal, when it gave one
    int notSent = 0;           // rows after the stopped one that were still to store
};

// Never throws ConnectionLost: a lost connection ends the import with what
// was stored until then.
ProductImportResult storeProductSheet(WWWconnection &connection, const ProductSheet &sheet,
                                      const std::vector<std::int32_t> &branchOids,
                                      ProductCategories &categories, std::int32_t employee,
                                      dbDateTime now);

// What the employee is told at the end of an import of `file`.
std::string productImportText(const ProductImportResult &result, const std::string &file);
