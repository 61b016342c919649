#include "client/documents/items/stock_take_counts.h"

#include "common/core/number_text.h"

namespace {

// Numbers of the sheet's product rows are plain: no separators, decimals only
// where there are any.
QString plain(double value) {
    return QString::number(value, 'g', 15);
}

double number(const QString &text) {
    return parseFloatText(text.toStdString());
}

} // namespace

ItemAdded StockTakeCounts::addItem(const std::string &barcode, std::int32_t count) {
    const QString wanted = QString::fromStdString(barcode);
    for (int row = 1; row < sheet.rows() - 1; ++row) {
        if (sheet.cell(row, StockTakeColumn::barcode) != wanted)
            continue;
        const double counted = number(sheet.cell(row, StockTakeColumn::counted)) + count;
        sheet.setCell(row, StockTakeColumn::counted, plain(counted));
        sheet.setCell(row, StockTakeColumn::difference,
                      plain(counted - number(sheet.cell(row, StockTakeColumn::recorded))));
        return {ItemAdded::Added, row};
    }
    return {ItemAdded::Unknown, 0};
}
