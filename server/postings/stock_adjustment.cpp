/*
 * Checks and posts a stock adjustment against its product and branch, then values it. The product
 * and branch are loaded through loadRecord, and the new total and branch row are checked with
 * shiftedQuantity. Only when every check passes are they written through storeStock for that one
 * branch.
 */
#include "server/postings/stock_adjustment.h"

#include "common/records/record_access.h"
#include "server/postings/product_stock.h"

PostingResult checkInsert(zelboDatabase &db, Stock &adjustment) {
    Product product;
    Branch branch;
    if (!loadRecord(db, adjustment.product, product) || !loadRecord(db, adjustment.branch, branch))
        return PostingResult::refused(PostingRefusal::missingRecord);

    const auto total = shiftedQuantity(product.quantity, adjustment.quantity);
    if (!total) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
    if (BranchInfo *row = rowOfBranch(product, branch.oid)) {
        const auto held = shiftedQuantity(row->quantity, adjustment.quantity);
        if (!held) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
        if (*held < 0)
            return PostingResult::refused(PostingRefusal::shortage, product.name, -static_cast<std::int64_t>(*held));
        row->quantity = *held;
    }
    // A product with no average yet is valued at its purchase cost: an average of 0 and a purchase
    // cost of 4.5 give a cost of 4.5.
    adjustment.cost = product.averageCost != 0 ? product.averageCost : static_cast<double>(product.purchaseCost);
    product.quantity = *total;
    storeStock(db, product, {branch.oid});
    return PostingResult::done();
}
