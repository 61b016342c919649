/*
 * Reads and writes the part of a product that postings change. openLineProduct runs one joined
 * SELECT per requested branch, filling the totals and costs and appending the branch row when one
 * exists. storeStock writes those totals, then the quantity of the rows for the same branches.
 * rowOfBranch finds a row in memory, and shiftedQuantity is the int32-bounded sum each posting
 * checks before changing anything.
 */
#include "server/postings/product_stock.h"

#include "common/db/sql_statement.h"
#include "common/records/record_access.h"
#include "server/postings/posting_result.h"

#include <limits>
#include <string>

Product openLineProduct(zelboDatabase &db, std::int32_t productOid, std::initializer_list<std::int32_t> branches) {
    // The product and its row for one branch in one statement; a transfer
    // asks again for its second branch.
    SqlStatement select(db, "SELECT p.name, p.quantity, p.averageCost, p.purchaseCost, b.quantity, b.bound, p.version "
                            "FROM Product AS p LEFT JOIN BranchInfo AS b ON b.product = p.oid AND b.branch = ? "
                            "WHERE p.oid = ?");
    Product product;
    for (const std::int32_t branch : branches) {
        // A branch whose row is already loaded is skipped, so naming one branch twice still adds a
        // single row.
        if (rowOfBranch(product, branch)) continue;
        // A non-positive oid or a missing product throws rather than returning an empty product;
        // each later query overwrites the product fields with the same values.
        if (productOid <= 0 || !select.bindAll(branch, productOid).step())
            throw PostingError("document line names no product (oid " + std::to_string(productOid) + ")");
        product.oid = productOid;
        product.name = select.columnText(0);
        product.quantity = static_cast<std::int32_t>(select.columnInt64(1));
        product.averageCost = select.columnDouble(2);
        product.purchaseCost = static_cast<float>(select.columnDouble(3));
        product.version = static_cast<std::int8_t>(select.columnInt(6));
        // NULL here means the LEFT JOIN found no row at this branch, and no row is added.
        if (!select.columnIsNull(4)) {
            const auto quantity = static_cast<std::int32_t>(select.columnInt64(4));
            const auto bound = static_cast<std::int32_t>(select.columnInt64(5));
            product.branchInfos.push_back(BranchInfo{branch, quantity, bound});
        }
        // The reset lets the same statement be bound again for the next branch.
        select.reset();
    }
    return product;
}

BranchInfo *rowOfBranch(Product &product, std::int32_t branch) {
    for (BranchInfo &row : product.branchInfos)
        if (row.branch == branch) return &row;
    return nullptr;
}

void storeStock(zelboDatabase &db, const Product &product, std::initializer_list<std::int32_t> branches) {
    SqlStatement totals(db,
                        "UPDATE Product SET quantity = ?, averageCost = ?, purchaseCost = ?, version = ? WHERE oid = ?");
    totals.bindAll(product.quantity, product.averageCost, static_cast<double>(product.purchaseCost),
                   static_cast<int>(product.version), product.oid);
    // Exactly one product row must change; any other count throws, and the caller rolls back.
    if (totals.run() != 1) throw PostingError("posted product vanished (oid " + std::to_string(product.oid) + ")");
    // A row is found through the unique (product, branch) index; a row whose
    // quantity did not change is not written.
    SqlStatement row(db, "UPDATE BranchInfo SET quantity = ? WHERE product = ? AND branch = ? AND quantity <> ?");
    for (const std::int32_t branch : branches) {
        for (const BranchInfo &info : product.branchInfos) {
            if (info.branch != branch) continue;
            // The quantity is bound twice: once as the new value and once for the <> guard.
            row.bindAll(info.quantity, product.oid, branch, info.quantity).run();
            row.reset();
            // Only the first row for a branch is written, the same row that rowOfBranch returns.
            break;
        }
    }
}

std::optional<std::int32_t> shiftedQuantity(std::int32_t value, std::int64_t change) {
    // The sum in 64 bits cannot overflow; 2147483647 + 1 gives 2147483648, which is above the
    // int32 maximum and yields nothing.
    const std::int64_t sum = static_cast<std::int64_t>(value) + change;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(sum);
}
