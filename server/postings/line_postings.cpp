/*
 * Posts purchase, sales and transfer lines into their product and its branch rows. Each posting
 * opens the product with openLineProduct for the branches it touches and computes the new
 * quantities with shiftedQuantity, so that nothing leaves int32. Every check runs before anything
 * is written, and only then does storeStock write the changes. moveBetweenRows changes the rows in
 * memory only and serves both postTransferLine and the transfer reversal.
 */
#include "server/postings/line_postings.h"

#include "common/core/amount_bounds.h"
#include "common/records/record_access.h"
#include "server/postings/moving_average.h"
#include "server/postings/product_stock.h"


PostingResult postPurchaseLine(zelboDatabase &db, std::int32_t branch, const PItem &line) {
    Product product = openLineProduct(db, line.product, {branch});
    const auto total = shiftedQuantity(product.quantity, line.quantity);
    BranchInfo *row = rowOfBranch(product, branch);
    // Without a row at the branch, held is 0 so the checks below pass and only the total moves.
    const auto held = row ? shiftedQuantity(row->quantity, line.quantity) : std::optional<std::int32_t>(0);
    if (!amountFits(line.price) || !total || !held)
        return PostingResult::refused(PostingRefusal::outOfRange, product.name);
    // A return to the supplier takes out no more than the branch holds.
    if (line.quantity < 0 && *held < 0)
        return PostingResult::refused(PostingRefusal::shortage, product.name, -static_cast<std::int64_t>(*held));

    // The average is blended from the quantity before this line; 10 units at 5.0 receiving 10 at
    // 7.0 gives (50 + 70) / 20 = 6.0.
    product.averageCost = movingAverageCost(product.quantity, product.averageCost, line.quantity, line.price);
    product.quantity = *total;
    // A product dialog that read the older price must not write it back: its save is refused.
    if (product.purchaseCost != line.price) product.version = nextVersion(product.version);
    product.purchaseCost = line.price;
    if (row) row->quantity = *held;
    storeStock(db, product, {branch});
    return PostingResult::done();
}

PostingResult postSalesLine(zelboDatabase &db, std::int32_t branch, SItem &line) {
    Product product = openLineProduct(db, line.product, {branch});
    // The line quantity is widened to 64 bits before it is negated, so negating the int32 minimum
    // cannot overflow.
    const auto total = shiftedQuantity(product.quantity, -static_cast<std::int64_t>(line.quantity));
    if (!total) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
    if (BranchInfo *row = rowOfBranch(product, branch)) {
        // The shortfall is what the row lacks: a row of 3 and a line of 5 is refused with 2.
        if (row->quantity < line.quantity)
            return PostingResult::refused(PostingRefusal::shortage, product.name,
                                          static_cast<std::int64_t>(line.quantity) - row->quantity);
        const auto held = shiftedQuantity(row->quantity, -static_cast<std::int64_t>(line.quantity));
        if (!held) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
        row->quantity = *held;
    }
    // The line keeps the unchanged average as its cost, which the sales reversal later brings back
    // into the average.
    line.cost = product.averageCost;
    product.quantity = *total;
    storeStock(db, product, {branch});
    return PostingResult::done();
}

PostingResult moveBetweenRows(Product &product, std::int32_t source, std::int32_t destination,
                              std::int32_t quantity) {
    // Every row is visited, so duplicate rows for a branch all change. A shortage found partway
    // leaves earlier rows changed in product, which postTransferLine then does not store.
    for (BranchInfo &row : product.branchInfos) {
        if (row.branch == source) {
            if (row.quantity < quantity)
                return PostingResult::refused(PostingRefusal::shortage, product.name,
                                              static_cast<std::int64_t>(quantity) - row.quantity);
            const auto left = shiftedQuantity(row.quantity, -static_cast<std::int64_t>(quantity));
            if (!left) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
            row.quantity = *left;
        }
        if (row.branch == destination) {
            const auto held = shiftedQuantity(row.quantity, quantity);
            if (!held) return PostingResult::refused(PostingRefusal::outOfRange, product.name);
            row.quantity = *held;
        }
    }
    return PostingResult::done();
}

PostingResult postTransferLine(zelboDatabase &db, std::int32_t from, std::int32_t to, const ShItem &line) {
    Product product = openLineProduct(db, line.product, {from, to});
    // The product is opened first so that the refusal can name it.
    if (line.quantity <= 0) return PostingResult::refused(PostingRefusal::badQuantity, product.name);
    PostingResult moved = moveBetweenRows(product, from, to, line.quantity);
    // The rows are stored only when every row moved.
    if (moved) storeStock(db, product, {from, to});
    return moved;
}
