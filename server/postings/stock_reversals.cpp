/*
 * Undoes the stock effect of a purchase order, sales order, transfer or adjustment. A document
 * already marked cancelled is refused first. Otherwise each line reopens its product, applies the
 * opposite change through shiftStock or moveBetweenRows and stores it at once, so a refusal on a
 * later line leaves the earlier lines reversed until the caller rolls back. Purchases take their
 * price back out of the average, sales return at the line's cost and transfers leave the average
 * as it is.
 */
#include "server/postings/stock_reversals.h"

#include "common/records/record_access.h"
#include "server/postings/line_postings.h"
#include "server/postings/moving_average.h"
#include "server/postings/product_stock.h"

namespace {

PostingResult cancelledAlready() { return PostingResult::refused(PostingRefusal::cancelled); }

// Changes the product's total and its row for the branch by `change` units;
// refused when the row would fall below 0 or a quantity would leave int32.
PostingResult shiftStock(Product &product, std::int32_t branch, std::int64_t change) {
    // A refusal changes nothing in product: the row is set only after its checks, and the total is
    // set last.
    const auto total = shiftedQuantity(product.quantity, change);
    if (!total) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
    if (BranchInfo *row = rowOfBranch(product, branch)) {
        const auto held = shiftedQuantity(row->quantity, change);
        if (!held) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
        if (*held < 0)
            return PostingResult::refused(PostingRefusal::shortage, product.name, -static_cast<std::int64_t>(*held));
        row->quantity = *held;
    }
    product.quantity = *total;
    return PostingResult::done();
}

}  // namespace

PostingResult reverseStock(zelboDatabase &db, const PO &order) {
    if (order.cancel) return cancelledAlready();
    for (const PItem &line : order.pItems) {
        Product product = openLineProduct(db, line.product, {order.branch});
        // The quantity before the shift is kept because the average blends from it; 20 units at
        // 6.0 removing 10 bought at 7.0 gives (120 - 70) / 10 = 5.0.
        const std::int32_t before = product.quantity;
        // Reversing a return line, whose quantity is negative, adds its units back.
        PostingResult taken = shiftStock(product, order.branch, -static_cast<std::int64_t>(line.quantity));
        if (!taken) return taken;
        product.averageCost = movingAverageCost(before, product.averageCost, -static_cast<std::int64_t>(line.quantity),
                                                line.price);
        storeStock(db, product, {order.branch});
    }
    return PostingResult::done();
}

PostingResult reverseStock(zelboDatabase &db, const SO &order) {
    if (order.cancel) return cancelledAlready();
    for (const SItem &line : order.items) {
        Product product = openLineProduct(db, line.product, {order.branch});
        const std::int32_t before = product.quantity;
        // Sold units come back, so the change is positive.
        PostingResult returned = shiftStock(product, order.branch, line.quantity);
        if (!returned) return returned;
        product.averageCost = movingAverageCost(before, product.averageCost, line.quantity, line.cost);
        storeStock(db, product, {order.branch});
    }
    return PostingResult::done();
}

PostingResult reverseStock(zelboDatabase &db, const Shift &transfer) {
    if (transfer.cancel) return cancelledAlready();
    for (const ShItem &line : transfer.items) {
        // The move runs from the receiving branch back to the sending one, so a receiving row that
        // no longer holds the goods is refused with the shortfall.
        Product product = openLineProduct(db, line.product, {transfer.to, transfer.from});
        PostingResult moved = moveBetweenRows(product, transfer.to, transfer.from, line.quantity);
        if (!moved) return moved;
        storeStock(db, product, {transfer.to, transfer.from});
    }
    return PostingResult::done();
}

PostingResult reverseStock(zelboDatabase &db, const Stock &adjustment) {
    if (adjustment.cancel) return cancelledAlready();
    Product product = openLineProduct(db, adjustment.product, {adjustment.branch});
    const std::int32_t before = product.quantity;
    // Undoing a positive adjustment removes its units; undoing a negative one puts them back.
    PostingResult undone = shiftStock(product, adjustment.branch, -static_cast<std::int64_t>(adjustment.quantity));
    if (!undone) return undone;
    // While stock remains the adjustment's cost leaves the average; when none
    // remains the average is left as it was.
    if (product.quantity > 0)
        product.averageCost = movingAverageCost(before, product.averageCost,
                                                -static_cast<std::int64_t>(adjustment.quantity), adjustment.cost);
    storeStock(db, product, {adjustment.branch});
    return PostingResult::done();
}
