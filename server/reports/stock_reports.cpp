/*
 * Writes four stock reports, each from one selectProducts call with its own order and filters, one
 * row per product entry, then an end mark. The stock value report is the only compressed one.
 * compressReply replaces the whole output buffer, so it must run after everything else, the end
 * mark included.
 */
#include "server/reports/stock_reports.h"

#include "common/core/zlib_stream.h"
#include "common/protocol/wire_values.h"
#include "server/reports/product_axis.h"
#include "server/reports/report_arithmetic.h"
#include "server/reports/report_output.h"

#include <string>
#include <string_view>

namespace {

// The whole reply body becomes one zlib stream (level 6), even when that is
// the longer of the two; the length prefix then counts the compressed bytes.
void compressReply(WWWconnection &connection) {
    // The buffer from its start to outputUsed is compressed, then outputUsed is reset to 0 so
    // putBytes writes the compressed bytes over the plain ones.
    const std::string compressed =
        zlibCompress(std::string_view(connection.output.get(), connection.outputUsed), 6);
    connection.outputUsed = 0;
    putBytes(connection, compressed.data(), static_cast<std::uint32_t>(compressed.size()));
}

}  // namespace

void stockValueReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    ProductSelection selection;
    selection.order = ProductOrder::categoryAndName;
    selection.inStockOnly = true;
    for (const ProductEntry &product : selectProducts(context.database, selection)) {
        putFirstColumnText(out, product.categoryName);
        putRowText(out, product.name);
        putInt32(out, product.quantity);
        putFloat(out, stockValue(product.quantity, product.averageCost));
    }
    putEndOfList(out);
    compressReply(out);
}

void stockTakeReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    // Branch 0 and category 0 mean no restriction: only nonzero values are set on the selection.
    const std::int32_t branch = getInt32(out);
    const std::int32_t category = getInt32(out);
    ProductSelection selection;
    selection.order = ProductOrder::barcode;
    if (category != 0) selection.category = category;
    if (branch != 0) selection.branch = branch;
    for (const ProductEntry &product : selectProducts(context.database, selection)) {
        putDecimalText(out, product.oid);
        putRowText(out, product.categoryName);
        putRowText(out, product.barcode);
        putRowText(out, product.name);
        // With branch 0 the product's whole quantity is sent; for a branch, its branch quantity,
        // or 0 when it has none.
        putDecimalText(out, branch == 0 ? product.quantity : product.branchQuantity.value_or(0));
        putEndOfList(out);  // counted quantity, filled in by the stock take window
        putEndOfList(out);  // difference, likewise
    }
    putEndOfList(out);
}

void branchStockReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    const std::int32_t branch = getInt32(out);
    ProductSelection selection;
    selection.order = ProductOrder::categoryAndName;
    selection.branch = branch;
    for (const ProductEntry &product : selectProducts(context.database, selection)) {
        // A product with no quantity at the branch, or a quantity of zero or less, is left out.
        if (!product.branchQuantity || *product.branchQuantity <= 0) continue;
        putFirstColumnText(out, product.id);
        putInt32(out, *product.branchQuantity);
        putRowText(out, product.name);
        putNumberText(out, product.averageCost);
        putFloat(out, stockValue(*product.branchQuantity, product.averageCost));
    }
    putEndOfList(out);
}

void branchLackReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    const std::int32_t branch = getInt32(out);
    ProductSelection selection;
    selection.order = ProductOrder::categoryAndName;
    selection.branch = branch;
    selection.rowTotals = true;
    for (const ProductEntry &product : selectProducts(context.database, selection)) {
        // Only products whose rowTotals quantity is positive and which have a quantity at this
        // branch are considered. Those at or above the branch bound are skipped.
        if (product.rowTotals.quantity <= 0 || !product.branchQuantity) continue;
        if (*product.branchQuantity >= product.branchBound) continue;
        putFirstColumnText(out, product.id);
        // The bound is widened to 64 bits before subtracting, so two int32 values cannot overflow.
        // A bound of 10 with a quantity of 3 sends 7, and the value is always positive after the
        // skip above.
        putInt32(out, clampToInt32(std::int64_t{product.branchBound} - *product.branchQuantity));
        putRowText(out, product.name);
    }
    putEndOfList(out);
}
