/*
 * Builds the two sales reports from sale lines. branchSalesReport loads the products by name once,
 * maps each line's product oid to a slot through ProductSlots, and sums per slot. It then writes a
 * row for each product with a nonzero quantity, plus a totals row. productSalesReport resolves a
 * branch name and a product oid text from the client, then writes one row per sale of that product
 * at that branch, merging that sale's lines.
 */
#include "server/reports/sales_reports.h"

#include "common/core/big5.h"
#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/postings/document_numbering.h"
#include "server/reports/document_lines.h"
#include "server/reports/product_axis.h"
#include "server/reports/report_arithmetic.h"
#include "server/reports/report_lookups.h"
#include "server/reports/report_output.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Quantity and amount summed for one product or one sale, starting at zero.
struct ProductSums {
    std::int64_t quantity = 0;
    std::int64_t amount = 0;
};

// The whole text as a decimal int32, or nothing: an oid text from outside
// is never taken as anything else.
std::optional<std::int32_t> parseOidText(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars alone accepts a leading number: "12a" gives 12 with end short of the text. That
    // case, "99999999999" (out of range), empty text, "+5" and " 5" all give nothing, while "-5"
    // gives -5.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The `so` prefix is what documentNumber puts before each sale's number.
struct SalesBranch {
    std::int32_t oid = 0;
    std::string prefix;  // `so`
};

std::optional<SalesBranch> findBranchByName(zelboDatabase &database, const std::string &name) {
    // When names repeat, the lowest oid wins, so the same branch is chosen on every call.
    SqlStatement find(database, "SELECT oid, so FROM Branch WHERE name = ? ORDER BY oid LIMIT 1");
    find.bind(1, name);
    if (!find.step()) return std::nullopt;
    return SalesBranch{find.columnInt(0), find.columnText(1)};
}

}  // namespace

void branchSalesReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    const std::int32_t branch = getInt32(out);
    const std::int32_t from = getInt32(out);
    const std::int32_t to = getInt32(out);

    ProductSelection selection;
    selection.order = ProductOrder::name;
    const std::vector<ProductEntry> products = selectProducts(context.database, selection);
    // No products means no slots: only the end mark goes out, with no totals row and no query run.
    if (products.empty()) {
        putEndOfList(out);
        return;
    }
    const ProductSlots slots(products);
    std::vector<ProductSums> sums(products.size());
    SqlStatement lines(context.database, "SELECT l.product, l.quantity, l.cost" + linesFrom(saleLines) +
                                             " WHERE d.branch = ? AND" + activeInPeriod + lineOrder);
    lines.bindAll(branch, from, to);
    while (lines.step()) {
        const int slot = slots.indexOf(lines.columnInt(0));
        // Lines of a product outside the selected list have no slot and are left out of every sum.
        if (slot < 0) continue;
        ProductSums &sum = sums[static_cast<std::size_t>(slot)];
        addClamped(sum.quantity, lines.columnInt(1));
        addTruncated(sum.amount, lines.columnInt(1), lines.columnDouble(2));
    }

    std::int64_t rows = 0;
    ProductSums totals;
    for (std::size_t p = 0; p < products.size(); ++p) {
        // A product whose lines net to zero, such as +3 and -3, gets no row and adds nothing to
        // the totals.
        if (sums[p].quantity == 0) continue;
        putDecimalText(out, products[p].oid);
        putRowText(out, products[p].name);
        putNumberText(out, static_cast<double>(sums[p].quantity));
        putNumberText(out, static_cast<double>(sums[p].amount));
        addClamped(totals.quantity, sums[p].quantity);
        addClamped(totals.amount, sums[p].amount);
        ++rows;
    }
    // Totals row: "ID", the count label ("總數 (2):" for two rows), then total quantity and amount.
    putRowText(out, "ID");
    putRowText(out, rowCountLabel(rows));
    putNumberText(out, static_cast<double>(totals.quantity));
    putNumberText(out, static_cast<double>(totals.amount));
    putEndOfList(out);
}

void productSalesReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    const std::int32_t from = getInt32(out);
    const std::int32_t to = getInt32(out);
    const std::string_view branchName = getString(out);
    const std::string_view productText = getString(out);

    // A name that is not Big5 or an oid text that is not a number finds
    // nothing, like a name or oid that names no record.
    std::string name;
    std::optional<SalesBranch> branch;
    if (tryBig5ToUtf8(branchName, name)) branch = findBranchByName(context.database, name);
    const std::optional<std::int32_t> product = parseOidText(productText);
    // Any failed look-up is answered with the terminating 0 alone, with no totals row.
    if (!branch || !product || !productExists(context.database, *product)) {
        putInt32(out, 0);
        return;
    }

    SqlStatement lines(context.database,
                       "SELECT d.oid, d.transDate, d.id, coalesce(e.name, ''), l.quantity, l.cost" +
                           linesFrom(saleLines) + " LEFT JOIN Employee e ON e.oid = d.employee" +
                           " WHERE d.branch = ? AND l.product = ? AND" + activeInPeriod + lineOrder);
    lines.bindAll(branch->oid, *product, from, to);

    std::int64_t rows = 0;
    ProductSums totals;
    // `more` carries the last step result across both loops. The inner loop stops on the next
    // sale's first line, already stepped, so the outer loop starts from it without stepping again.
    bool more = lines.step();
    while (more) {
        // One row per sale: its lines of the product come together.
        const std::int32_t sale = lines.columnInt(0);
        const dbDateTime date = lines.columnInt(1);
        const std::string number = documentNumber(branch->prefix, lines.columnInt(2));
        const std::string employee = lines.columnText(3);
        ProductSums sum;
        do {
            addClamped(sum.quantity, lines.columnInt(4));
            addTruncated(sum.amount, lines.columnInt(4), lines.columnDouble(5));
            more = lines.step();
        } while (more && lines.columnInt(0) == sale);
        // Skipping a zero quantity also keeps the unit price division below from getting a zero
        // divisor.
        if (sum.quantity == 0) continue;
        const std::int64_t unitPrice = divideTruncated(sum.amount, sum.quantity);
        // Rows begin with the integer date, so the list is closed by an integer 0 instead of the
        // empty text.
        putInt32(out, date);
        putRowText(out, number);
        putRowText(out, employee);
        putNumberText(out, static_cast<double>(unitPrice));
        putNumberText(out, static_cast<double>(sum.quantity));
        putNumberText(out, static_cast<double>(sum.amount));
        addClamped(totals.quantity, sum.quantity);
        addClamped(totals.amount, sum.amount);
        ++rows;
    }
    // After the closing 0 come the row count, total quantity, total amount and a final zero.
    putInt32(out, 0);
    putDecimalText(out, rows);
    putNumberText(out, static_cast<double>(totals.quantity));
    putNumberText(out, static_cast<double>(totals.amount));
    putNumberText(out, 0);
}
