/*
 * Reads and checks the line grid's cells for the entry: the product oid in column 0, quantities
 * parsed one way and bounded to 32 bits, and numbers in the grid's short format.
 */
#include "client/documents/items/item_line_table.h"

#include "common/core/number_text.h"
#include "common/core/quantity_text.h"

#include <limits>

std::int32_t lineProduct(const ItemLineTable &lines, int row) {
    bool ok = false;
    // Any text that is not an integer, a blank one included, reads as 0, so such a row counts as
    // empty.
    const std::int32_t oid = lines.cell(row, 0).trimmed().toInt(&ok);
    return ok ? oid : 0;
}

int firstEmptyLine(ItemLineTable &lines) {
    for (int row = 1; row < lines.rows(); ++row)
        if (lineProduct(lines, row) == 0)
            return row;
    return lines.appendEmptyRow();
}

QString badNumberMessage(const QString &columnTitle, const QString &text) {
    if (text.trimmed().isEmpty()) return columnTitle + "不能空白.";
    return columnTitle + " '" + text + "' 不是有效的數字.";
}

std::int32_t lineQuantity(const QString &text) {
    const std::optional<std::int32_t> quantity = parseQuantityText(text.toStdString());
    if (!quantity) throw NumberConversionError(badNumberMessage("數量", text).toStdString());
    return *quantity;
}

std::int32_t addedQuantity(const QString &text, std::int32_t count) {
    // The sum is taken in 64 bits so an overflow is caught: "2147483647" plus 1 gives 2147483648,
    // which is above the 32-bit limit and throws.
    const std::int64_t sum = std::int64_t(lineQuantity(text)) + count;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
        throw NumberConversionError(("數量 '" + text + "' 再加 " + QString::number(count) + " 超出範圍.").toStdString());
    return std::int32_t(sum);
}

QString briefNumber(double value) {
    return QString::fromStdString(formatNumber(value, true, -1));
}
