#include "client/documents/items/item_line_table.h"

#include "common/core/number_text.h"

std::int32_t lineProduct(const ItemLineTable &lines, int row) {
    bool ok = false;
    const std::int32_t oid = lines.cell(row, 0).trimmed().toInt(&ok);
    return ok ? oid : 0;
}

int firstEmptyLine(ItemLineTable &lines) {
    for (int row = 1; row < lines.rows(); ++row)
        if (lineProduct(lines, row) == 0)
            return row;
    return lines.appendEmptyRow();
}

QString briefNumber(double value) {
    return QString::fromStdString(formatNumber(value, true, -1));
}
