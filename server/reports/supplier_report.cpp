/*
 * Lists purchases from one supplier in a period, per product by name. Purchase lines are summed
 * into per-product slots through ProductSlots. Each product bought then gets a row with average
 * price, quantity, amount, present stock and a suggestion, followed by a closing totals row.
 */
#include "server/reports/supplier_report.h"

#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/reports/document_lines.h"
#include "server/reports/product_axis.h"
#include "server/reports/report_arithmetic.h"
#include "server/reports/report_output.h"

#include <cstdint>
#include <vector>

namespace {

struct PurchaseSums {
    std::int64_t quantity = 0;
    std::int64_t amount = 0;
};

}  // namespace

void supplierPurchaseReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    const std::int32_t supplier = getInt32(out);
    const std::int32_t from = getInt32(out);
    const std::int32_t to = getInt32(out);

    ProductSelection selection;
    selection.order = ProductOrder::name;
    // Row totals are asked for because the suggestion reads rowTotals.bound.
    selection.rowTotals = true;
    const std::vector<ProductEntry> products = selectProducts(context.database, selection);
    // No products: only the end mark goes out, with no totals row and no query run.
    if (products.empty()) {
        putEndOfList(out);
        return;
    }
    const ProductSlots slots(products);
    std::vector<PurchaseSums> sums(products.size());
    SqlStatement lines(context.database, "SELECT l.product, l.quantity, l.price" + linesFrom(purchaseLines) +
                                             " WHERE d.supplier = ? AND" + activeInPeriod + lineOrder);
    lines.bindAll(supplier, from, to);
    while (lines.step()) {
        const int slot = slots.indexOf(lines.columnInt(0));
        if (slot < 0) continue;
        PurchaseSums &sum = sums[static_cast<std::size_t>(slot)];
        addClamped(sum.quantity, lines.columnInt(1));
        addTruncated(sum.amount, lines.columnInt(1), lines.columnDouble(2));
    }

    std::int64_t rows = 0;
    PurchaseSums totals;
    std::int64_t stockTotal = 0;
    std::int64_t suggestionTotal = 0;
    for (std::size_t p = 0; p < products.size(); ++p) {
        const PurchaseSums &sum = sums[p];
        // Products not bought in the period, or whose lines net to zero, get no row. This also
        // keeps the average price below from dividing by zero.
        if (sum.quantity == 0) continue;
        const ProductEntry &product = products[p];
        // What the branches' minimums call for beyond the present stock.
        std::int64_t suggestion = product.rowTotals.bound;
        // Example: a bound of 20 with 35 in stock gives -15; a negative suggestion is sent as it
        // is.
        addClamped(suggestion, -std::int64_t{product.quantity});
        putFirstColumnText(out, product.id);
        putRowText(out, product.name);
        // The average price is a plain double division: an amount of 250 over a quantity of 4
        // gives 62.5.
        putNumberText(out, static_cast<double>(sum.amount) / static_cast<double>(sum.quantity));
        putNumberText(out, static_cast<double>(sum.quantity));
        putNumberText(out, static_cast<double>(sum.amount));
        putNumberText(out, static_cast<double>(product.quantity));
        putNumberText(out, static_cast<double>(suggestion));
        addClamped(totals.quantity, sum.quantity);
        addClamped(totals.amount, sum.amount);
        addClamped(stockTotal, product.quantity);
        addClamped(suggestionTotal, suggestion);
        ++rows;
    }
    // Totals row: the count label, the row count, an empty text, then total quantity, amount,
    // stock and suggestion.
    putRowText(out, rowCountLabel(rows));
    putDecimalText(out, rows);
    putRowText(out, "");
    putNumberText(out, static_cast<double>(totals.quantity));
    putNumberText(out, static_cast<double>(totals.amount));
    putNumberText(out, static_cast<double>(stockTotal));
    putNumberText(out, static_cast<double>(suggestionTotal));
    putEndOfList(out);
}
