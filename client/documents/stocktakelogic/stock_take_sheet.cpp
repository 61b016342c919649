/*
 * Keeps the stock take sheet in a string grid: row 0 is the header, rows 1 to productRows() are
 * products, and after fill a totals row is last. setColumns and fill rebuild the grid inside a
 * Batch; rowsToAdjust picks the pending rows that posting and the loss questions rely on, while
 * markAdjusted and takeStoredAdjustment bring a row's recorded quantity in line with the server.
 * GridLines lets the item entry write counts into the same grid.
 */
#include "client/documents/stocktakelogic/stock_take_sheet.h"

#include "client/shell/grid/string_grid_model.h"
#include "common/core/number_text.h"

namespace {

struct SheetColumn {
    const char *title;
    int width;
};

constexpr SheetColumn sheetColumns[] = {
    {"ID", StringGridModel::keyColumnWidth}, {"類別", 100}, {"貨品條碼", 110}, {"貨品名稱", 300},
    {"現存量", 50},                           {"盤點", 50}, {"相差", 50},
};

}  // namespace

// The test is an exact text match with "0": with inStock, a recorded "0" is dropped and any other
// text, including an empty one, is kept.
bool keepsProduct(StockListOption option, const QString &recorded) {
    switch (option) {
    case StockListOption::inStock: return recorded != "0";
    case StockListOption::outOfStock: return recorded == "0";
    case StockListOption::all: break;
    }
    return true;
}

StockTakeSheet::StockTakeSheet(StringGridModel &grid) : grid(grid), table(grid) {}

void StockTakeSheet::setColumns() {
    StringGridModel::Batch batch(grid);
    grid.setTotalsRow(false);
    QStringList titles;
    for (const SheetColumn &column : sheetColumns) titles << QString::fromUtf8(column.title);
    grid.setHeader(titles);
    grid.clearRows();
    for (int column = 0; column < int(std::size(sheetColumns)); ++column)
        grid.setColumnWidth(column, sheetColumns[column].width);
    grid.setLastLeftColumn(StockTakeColumn::name);
}

void StockTakeSheet::fill(const std::vector<QStringList> &products, StockListOption option) {
    StringGridModel::Batch batch(grid);
    grid.setTotalsRow(false);
    grid.clearRows();
    for (const QStringList &product : products)
        if (keepsProduct(option, product.value(StockTakeColumn::recorded))) grid.appendRow(product);
    // Row 0 is the header, so this is the number of products kept. For example, 3 products make 4
    // rows, and 3 is written into the category column of the totals row.
    const int count = grid.rows() - 1;
    grid.appendRow({"", "總數:", QString::number(count), "", "", "", ""});
    grid.setTotalsRow(true);
    // Only the recorded total is filled here; counted and difference totals wait for
    // recomputeTotals after a reading.
    if (count > 0) setTotal(StockTakeColumn::recorded, true);
}

// After a fill that kept no product the totals row alone makes two rows, so an empty result still
// counts as queried.
bool StockTakeSheet::queried() const { return grid.rows() > 1; }

// The header and, once filled, the totals row are not products.
int StockTakeSheet::productRows() const { return grid.hasTotalsRow() ? grid.rows() - 2 : grid.rows() - 1; }

void StockTakeSheet::clearCounts() {
    StringGridModel::Batch batch(grid);
    for (int row = 1; row <= productRows(); ++row) {
        grid.setCell(row, StockTakeColumn::counted, "");
        grid.setCell(row, StockTakeColumn::difference, "");
    }
}

// Empty cells are skipped; with always set, a column with no values still gets the formatted 0
// sum. The sum goes into the last row, so the totals row must stay last.
void StockTakeSheet::setTotal(int column, bool always) {
    double sum = 0;
    bool any = false;
    for (int row = 1; row <= productRows(); ++row) {
        const QString text = grid.cell(row, column);
        if (text.isEmpty()) continue;
        sum += parseFloatText(text.toStdString());
        any = true;
    }
    if (any || always) grid.setCell(grid.rows() - 1, column, QString::fromStdString(formatBriefDecimals(sum)));
}

void StockTakeSheet::recomputeTotals() {
    if (!grid.hasTotalsRow()) return;
    for (int column : {StockTakeColumn::recorded, StockTakeColumn::counted, StockTakeColumn::difference})
        setTotal(column, true);
}

// A row is skipped when its difference is empty or "0", or when its counted text equals its
// recorded text, as after markAdjusted.
std::vector<int> StockTakeSheet::rowsToAdjust() const {
    std::vector<int> pending;
    for (int row = 1; row <= productRows(); ++row) {
        const QString difference = grid.cell(row, StockTakeColumn::difference);
        if (difference.isEmpty() || difference == "0") continue;
        if (grid.cell(row, StockTakeColumn::counted) == grid.cell(row, StockTakeColumn::recorded)) continue;
        pending.push_back(row);
    }
    return pending;
}

// For example, with a doubt of product 12 by -3, row 12 showing "-3" is ignored, but row 12
// showing "-1" after a new reading, or any other pending row, gives true.
bool StockTakeSheet::hasUnpostedCountsBesides(std::int32_t product, std::int32_t quantity) const {
    for (const int row : rowsToAdjust())
        if (grid.cell(row, StockTakeColumn::oid).toInt() != product ||
            grid.cell(row, StockTakeColumn::difference) != plainQuantity(quantity))
            return true;
    return false;
}

// Copying the counted text into recorded makes rowsToAdjust skip the row by both of its tests.
void StockTakeSheet::markAdjusted(int row) {
    grid.setCell(row, StockTakeColumn::recorded, grid.cell(row, StockTakeColumn::counted));
    grid.setCell(row, StockTakeColumn::difference, "0");
}

// Only the first row with that oid changes. For example, recorded 10 and quantity -3 give 7; the
// difference is recomputed only when a count is present. No matching row means no change.
void StockTakeSheet::takeStoredAdjustment(std::int32_t product, std::int32_t quantity) {
    for (int row = 1; row <= productRows(); ++row) {
        if (grid.cell(row, StockTakeColumn::oid).toInt() != product) continue;
        const double held = parseFloatText(grid.cell(row, StockTakeColumn::recorded).toStdString()) + quantity;
        grid.setCell(row, StockTakeColumn::recorded, plainQuantity(held));
        if (!grid.cell(row, StockTakeColumn::counted).isEmpty()) showDifference(table, row);
        return;
    }
}

int StockTakeSheet::GridLines::rows() const { return grid.rows(); }

QString StockTakeSheet::GridLines::cell(int row, int column) const { return grid.cell(row, column); }

void StockTakeSheet::GridLines::setCell(int row, int column, const QString &text) { grid.setCell(row, column, text); }

int StockTakeSheet::GridLines::appendEmptyRow() { return grid.appendRow({}); }
