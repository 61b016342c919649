/*
 * Answers the product look-ups of the document windows. Each look-up reads its remaining arguments
 * from the connection and loads a product, by barcode or by oid. It then fills a summary with the
 * product's id, name and oid plus a quantity and price chosen by the kind of look-up. The answer
 * is Ok followed by the summary, or Refused alone.
 */
#include "server/handlers/product_lookups.h"

#include "common/db/sql_statement.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/product_summary.h"

#include <optional>
#include <string>

namespace {

std::optional<Product> productWithBarcode(zelboDatabase &db, const std::string &barcode) {
    if (barcode.empty()) return std::nullopt;
    // When several products share a barcode, the one with the lowest oid is found.
    SqlStatement find(db, "SELECT oid FROM Product WHERE barcode = ? ORDER BY oid LIMIT 1");
    find.bind(1, barcode);
    if (!find.step()) return std::nullopt;
    return loadRecord<Product>(db, find.columnInt(0));
}

const BranchInfo *rowFor(const Product &product, std::int32_t branch) {
    for (const BranchInfo &row : product.branchInfos)
        if (row.branch == branch) return &row;
    return nullptr;
}

ProductSummary summaryOf(const Product &product) {
    ProductSummary summary;
    summary.id = product.id;
    summary.name = product.name;
    summary.oid = product.oid;
    return summary;
}

void replySummary(WWWconnection &connection, const ProductSummary &summary) {
    putInt32(connection, Ok);
    packProductSummary(summary, connection);
}

}  // namespace

void replyBarcodeLookup(WWWconnection &connection, zelboDatabase &db, std::int32_t branch, bool forSale) {
    const std::string barcode = getText(connection);
    const std::optional<Product> product = productWithBarcode(db, barcode);
    if (!product) {
        putInt32(connection, Refused);
        return;
    }
    ProductSummary summary = summaryOf(*product);
    // A sale at branch 0 uses the product's total quantity and its purchase cost.
    if (forSale && branch == 0) {
        summary.quantity = product->quantity;
        summary.price = product->purchaseCost;
    } else {
        const BranchInfo *row = rowFor(*product, branch);
        summary.quantity = row ? row->quantity : 0;
        // The double average cost is narrowed to the summary's float price.
        summary.price = forSale ? static_cast<float>(product->averageCost) : product->purchaseCost;
    }
    replySummary(connection, summary);
}

void replyTransferLookup(WWWconnection &connection, zelboDatabase &db, std::int32_t productOid) {
    // Both branches are read before the product is loaded, so the body is fully read even when the
    // answer is Refused.
    const std::int32_t sending = getInt32(connection);
    const std::int32_t receiving = getInt32(connection);
    const std::optional<Product> product = loadRecord<Product>(db, productOid);
    if (!product) {
        putInt32(connection, Refused);
        return;
    }
    ProductSummary summary = summaryOf(*product);
    if (const BranchInfo *row = rowFor(*product, sending)) summary.quantity = row->quantity;
    // The price is set only when the receiving branch has a row; having the row is enough,
    // whatever its quantity.
    if (rowFor(*product, receiving)) summary.price = static_cast<float>(product->averageCost);
    replySummary(connection, summary);
}
