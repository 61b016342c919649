/*
 * Builds the product-by-branch matrix reports. It reads a date range, writes the column count, and
 * selects all products by name and every branch by oid. It fills one cell per branch and product
 * from the period's non-cancelled lines. It then writes a header row, one row per product whose
 * total is not zero, and a footer of branch totals. Cells are int64 for the truncated-amount and
 * quantity reports and double for the exact-amount report. The stock columns add each product's
 * summed branch-row quantity, surplus and shortage.
 */
#include "server/reports/matrix_reports.h"

#include "common/core/number_text.h"
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/reports/document_lines.h"
#include "server/reports/product_axis.h"
#include "server/reports/report_arithmetic.h"
#include "server/reports/report_output.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class CellRule {
    truncatedAmount,  // cell := trunc(cell + quantity x price)
    quantity,         // cell := cell + quantity
    exactAmount,      // cell := cell + quantity x price, no cutting
};

struct MatrixKind {
    const LineSource &lines;
    CellRule rule;
    bool stockColumns;  // "存量", "多出", "缺少"
};

struct BranchColumn {
    std::int32_t oid;
    std::string name;
};

// Every branch in table order; a branch's column is its place in it.
std::vector<BranchColumn> selectBranches(zelboDatabase &database) {
    // Branches come sorted by oid, which the binary search in columnOf depends on; a line at a
    // branch missing from this list maps to -1 and is dropped.
    SqlStatement statement(database, "SELECT oid, name FROM Branch ORDER BY oid");
    std::vector<BranchColumn> branches;
    while (statement.step()) branches.push_back({statement.columnInt(0), statement.columnText(1)});
    return branches;
}

int columnOf(const std::vector<BranchColumn> &branches, std::int32_t oid) {
    const auto found = std::lower_bound(branches.begin(), branches.end(), oid,
                                        [](const BranchColumn &b, std::int32_t value) { return b.oid < value; });
    return found != branches.end() && found->oid == oid ? static_cast<int>(found - branches.begin()) : -1;
}

// Cells [branch][product]; int64 for whole numbers, double for SO_P.
template <class Cell>
class Matrix {
public:
    // The cells are value-initialised, so every branch and product starts at 0; the product count
    // is the stride between branch blocks.
    Matrix(std::size_t branches, std::size_t products) : products_(products), cells_(branches * products) {}
    Cell &at(int branch, int product) {
        return cells_[static_cast<std::size_t>(branch) * products_ + static_cast<std::size_t>(product)];
    }

private:
    std::size_t products_;
    std::vector<Cell> cells_;
};

template <class Cell>
void fillCells(zelboDatabase &database, const MatrixKind &kind, std::int32_t from, std::int32_t to,
               const std::vector<BranchColumn> &branches, const ProductSlots &slots, Matrix<Cell> &matrix) {
    // Quantities add up the same in any order; amounts are cut after every
    // line and so walk the lines in their fixed order.
    const std::string sql =
        kind.rule == CellRule::quantity
            ? "SELECT d.branch, l.product, sum(l.quantity), 0" + linesFrom(kind.lines) + " WHERE" + activeInPeriod +
                  " GROUP BY d.branch, l.product"
            : "SELECT d.branch, l.product, l.quantity, " + linePrice(kind.lines) + linesFrom(kind.lines) + " WHERE" +
                  activeInPeriod + lineOrder;
    // The quantity query groups by branch and product and puts 0 in the price column, so both
    // query shapes give the same four columns to the loop.
    SqlStatement lines(database, sql);
    lines.bindAll(from, to);
    while (lines.step()) {
        const int product = slots.indexOf(lines.columnInt(1));
        const int column = columnOf(branches, lines.columnInt(0));
        // Lines of products outside the selection, or at branches not in the list, are skipped.
        if (product < 0 || column < 0) continue;
        Cell &cell = matrix.at(column, product);
        // The double matrix always adds quantity x cost exactly, whatever the rule. The int64
        // matrices either add clamped quantities or call addTruncated, which turns a running 0
        // plus 10 x 2.3 into 23.
        if constexpr (std::is_same_v<Cell, double>) {
            cell += static_cast<double>(lines.columnInt(2)) * lines.columnDouble(3);
        } else if (kind.rule == CellRule::quantity) {
            addClamped(cell, lines.columnInt64(2));
        } else {
            addTruncated(cell, lines.columnInt(2), lines.columnDouble(3));
        }
    }
}

template <class Cell>
void putCell(WWWconnection &out, Cell value) {
    // Double cells go out as text formatted by formatNumber, and integer cells as number text
    // after conversion to double.
    if constexpr (std::is_same_v<Cell, double>)
        putString(out, formatNumber(value, false, -1));
    else
        putNumberText(out, static_cast<double>(value));
}

template <class Cell>
void matrixReport(ReportContext &context, const MatrixKind &kind) {
    WWWconnection &out = context.connection;
    const std::int32_t from = getInt32(out);
    const std::int32_t to = getInt32(out);

    const std::vector<BranchColumn> branches = selectBranches(context.database);
    // The count is written before the product check, so an empty product list still sends the
    // branch count plus one before the end marker.
    putInt32(out, clampToInt32(static_cast<std::int64_t>(branches.size()) + 1));
    ProductSelection selection;
    selection.order = ProductOrder::name;
    // Branch-row sums are queried only when the report shows stock columns.
    selection.rowTotals = kind.stockColumns;
    const std::vector<ProductEntry> products = selectProducts(context.database, selection);
    if (products.empty()) {
        putEndOfList(out);
        return;
    }
    const ProductSlots slots(products);
    const int branchCount = static_cast<int>(branches.size());
    const int productCount = static_cast<int>(products.size());
    Matrix<Cell> matrix(branches.size(), products.size());
    fillCells(context.database, kind, from, to, branches, slots, matrix);

    putRowText(out, "ID");
    putRowText(out, "貨品名稱");
    for (const BranchColumn &branch : branches) putRowText(out, branch.name);
    putRowText(out, "總數");
    if (kind.stockColumns) {
        putRowText(out, "存量");
        putRowText(out, "多出");
        putRowText(out, "缺少");
    }

    // Branch totals count every product, listed or not.
    std::vector<Cell> branchTotals(branches.size(), Cell{});
    // productTotals decides which rows are listed. Both totals are added with clamping, so an
    // int64 sum near the limit saturates instead of wrapping.
    std::vector<Cell> productTotals(products.size(), Cell{});
    for (int c = 0; c < branchCount; ++c)
        for (int p = 0; p < productCount; ++p) {
            addClamped(branchTotals[static_cast<std::size_t>(c)], matrix.at(c, p));
            addClamped(productTotals[static_cast<std::size_t>(p)], matrix.at(c, p));
        }

    std::int64_t rows = 0;
    BranchRowTotals stockSums;
    for (int p = 0; p < productCount; ++p) {
        const Cell total = productTotals[static_cast<std::size_t>(p)];
        // A product whose cells sum to zero, including one with no lines in the period, gets no
        // row and is not counted in rows, but its cells still count in the branch totals.
        if (total == Cell{}) continue;
        const ProductEntry &product = products[static_cast<std::size_t>(p)];
        putDecimalText(out, product.oid);
        putRowText(out, product.name);
        for (int c = 0; c < branchCount; ++c) putCell(out, matrix.at(c, p));
        putCell(out, total);
        if (kind.stockColumns) {
            putNumberText(out, static_cast<double>(product.rowTotals.quantity));
            putNumberText(out, static_cast<double>(product.rowTotals.surplus));
            putNumberText(out, static_cast<double>(product.rowTotals.shortage));
            // Stock sums cover only the listed products, unlike the branch totals.
            addClamped(stockSums.quantity, product.rowTotals.quantity);
            addClamped(stockSums.surplus, product.rowTotals.surplus);
            addClamped(stockSums.shortage, product.rowTotals.shortage);
        }
        ++rows;
    }

    putRowText(out, "ID");
    // The footer's name column carries the number of listed rows.
    putRowText(out, rowCountLabel(rows));
    Cell grandTotal{};
    // The grand total is the sum of the branch totals, so it also includes unlisted products.
    for (const Cell total : branchTotals) {
        putCell(out, total);
        addClamped(grandTotal, total);
    }
    putCell(out, grandTotal);
    if (kind.stockColumns) {
        putNumberText(out, static_cast<double>(stockSums.quantity));
        putNumberText(out, static_cast<double>(stockSums.surplus));
        putNumberText(out, static_cast<double>(stockSums.shortage));
    }
    putEndOfList(out);
}

}  // namespace

void purchaseAmountMatrix(ReportContext &context) {
    matrixReport<std::int64_t>(context, {purchaseLines, CellRule::truncatedAmount, true});
}

void salesAmountMatrix(ReportContext &context) {
    matrixReport<std::int64_t>(context, {saleLines, CellRule::truncatedAmount, false});
}

void salesQuantityMatrix(ReportContext &context) {
    matrixReport<std::int64_t>(context, {saleLines, CellRule::quantity, true});
}

void salesRealAmountMatrix(ReportContext &context) {
    matrixReport<double>(context, {saleLines, CellRule::exactAmount, false});
}
