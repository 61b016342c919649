#include "client/documents/items/stock_take_counts.h"

#include "common/core/number_text.h"

namespace {

double number(const QString &text) {
    return parseFloatText(text.toStdString());
}

} // namespace

QString plainQuantity(double value) {
    return QString::number(value, 'g', 15);
}

void showDifference(ItemLineTable &sheet, int row) {
    sheet.setCell(row, StockTakeColumn::difference,
                  plainQuantity(number(sheet.cell(row, StockTakeColumn::counted)) -
                                number(sheet.cell(row, StockTakeColumn::recorded))));
}

ItemAdded StockTakeCounts::addItem(const std::string &barcode, std::int32_t count) {
    const QString wanted = QString::fromStdString(barcode);
    for (int row = 1; row < sheet.rows() - 1; ++row) {
        if (sheet.cell(row, StockTakeColumn::barcode) != wanted)
            continue;
        const double counted = number(sheet.cell(row, StockTakeColumn::counted)) + count;
        sheet.setCell(row, StockTakeColumn::counted, plainQuantity(counted));
        showDifference(sheet, row);
        return {ItemAdded::Added, row};
    }
    return {ItemAdded::Unknown, 0};
}
