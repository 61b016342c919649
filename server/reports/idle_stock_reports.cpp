/*
 * Reads a branch and a date from the connection and selects the products with stock overall, in
 * category and name order. It then finds each product's latest document date at that branch with
 * lastMovementSql. Products whose latest date is before the given date are written as category,
 * name, last date, branch quantity and stock value, and an end-of-list marker closes the reply.
 * The idle and unsold reports differ only in whether purchases and transfers count as movement.
 */
#include "server/reports/idle_stock_reports.h"

#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/reports/document_lines.h"
#include "server/reports/product_axis.h"
#include "server/reports/report_arithmetic.h"
#include "server/reports/report_output.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void stockWithoutMovement(ReportContext &context, bool salesOnly) {
    WWWconnection &out = context.connection;
    const std::int32_t branch = getInt32(out);
    const dbDateTime since = getInt32(out);

    ProductSelection selection;
    selection.order = ProductOrder::categoryAndName;
    selection.inStockOnly = true;
    selection.branch = branch;
    const std::vector<ProductEntry> products = selectProducts(context.database, selection);
    if (products.empty()) {
        putEndOfList(out);
        return;
    }
    // A product that never moved at the branch keeps the stamp 0.
    const ProductSlots slots(products);
    std::vector<dbDateTime> lastMovement(products.size(), 0);
    SqlStatement movements(context.database, lastMovementSql(salesOnly));
    movements.bind(1, branch);
    while (movements.step()) {
        const int slot = slots.indexOf(movements.columnInt(0));
        // Movement rows for products outside the selection, such as ones whose total quantity is
        // not above 0, are skipped.
        if (slot < 0) continue;
        dbDateTime &stamp = lastMovement[static_cast<std::size_t>(slot)];
        stamp = std::max(stamp, movements.columnInt(1));
    }

    for (std::size_t p = 0; p < products.size(); ++p) {
        const ProductEntry &product = products[p];
        // inStockOnly checks the product's total quantity, so this drops products that have no row
        // or no positive quantity at this branch.
        if (!product.branchQuantity || *product.branchQuantity <= 0) continue;
        // A product is listed only when its last movement is strictly before since; a product that
        // never moved is compared with its stamp of 0.
        if (lastMovement[p] >= since) continue;
        putFirstColumnText(out, product.categoryName);
        putRowText(out, product.name);
        putInt32(out, lastMovement[p]);
        putInt32(out, *product.branchQuantity);
        putFloat(out, stockValue(*product.branchQuantity, product.averageCost));
    }
    putEndOfList(out);
}

}  // namespace

std::string lastMovementSql(bool salesOnly) {
    std::string sql = "SELECT product, max(transDate) FROM (SELECT l.product, d.transDate" + linesFrom(saleLines) +
                      " WHERE d.branch = ?1";
    // ?1 is reused in every part of the union, so the single bind covers all of them; a transfer
    // counts for both its sending and its receiving branch.
    if (!salesOnly)
        sql += " UNION ALL SELECT l.product, d.transDate" + linesFrom(purchaseLines) +
               " WHERE d.branch = ?1"
               " UNION ALL SELECT l.product, d.transDate FROM Shift d JOIN ShItem l ON l.shift = d.oid"
               " WHERE d.\"to\" = ?1 OR d.\"from\" = ?1";
    return sql + ") GROUP BY product";
}

void idleStockReport(ReportContext &context) { stockWithoutMovement(context, false); }

void unsoldStockReport(ReportContext &context) { stockWithoutMovement(context, true); }
