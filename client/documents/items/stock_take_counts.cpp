/*
 * Adds reader counts to the stock-take sheet and keeps each row's difference current. Rows are
 * found by exact barcode through a LineFinder. It is held for a whole entry between entryStarts
 * and entryEnds, or built for a single call.
 */
#include "client/documents/items/stock_take_counts.h"

#include "common/core/number_text.h"

namespace {

double number(const QString &text) {
    return parseFloatText(text.toStdString());
}

} // namespace

QString plainQuantity(double value) {
    // Uses up to 15 significant digits: 12 gives "12" and 2.5 gives "2.5".
    return QString::number(value, 'g', 15);
}

void showDifference(ItemLineTable &sheet, int row) {
    sheet.setCell(row, StockTakeColumn::difference,
                  plainQuantity(number(sheet.cell(row, StockTakeColumn::counted)) -
                                number(sheet.cell(row, StockTakeColumn::recorded))));
}

namespace {

// The product rows by barcode; the last row is the totals row.
LineFinder barcodeFinder(const ItemLineTable &sheet) {
    return LineFinder(sheet, [](const ItemLineTable &table, int row) {
        return row < table.rows() - 1 ? table.cell(row, StockTakeColumn::barcode) : QString();
    });
}

} // namespace

ItemAdded StockTakeCounts::addItem(const std::string &barcode, std::int32_t count) {
    std::optional<LineFinder> once;
    // Outside an entry the sheet is read for this item alone. Counting changes no barcode, so a
    // held finder stays true.
    const LineFinder &finder = entryFinder ? *entryFinder : once.emplace(barcodeFinder(sheet));
    const int row = finder.find(QString::fromStdString(barcode));
    if (row == 0) return {ItemAdded::Unknown, 0};
    // A counted "5" plus 3 gives "8"; with a recorded 10 the difference becomes "-2".
    const double counted = number(sheet.cell(row, StockTakeColumn::counted)) + count;
    sheet.setCell(row, StockTakeColumn::counted, plainQuantity(counted));
    showDifference(sheet, row);
    return {ItemAdded::Added, row};
}

void StockTakeCounts::entryStarts() { entryFinder.emplace(barcodeFinder(sheet)); }

void StockTakeCounts::entryEnds() { entryFinder.reset(); }
