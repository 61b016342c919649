#include "client/documents/items/order_lines.h"

#include "common/core/number_text.h"

namespace {

QString brief(double value) {
    return QString::fromStdString(formatNumber(value, true, -1));
}

int firstEmptyRow(ItemLineTable &lines) {
    for (int row = 1; row < lines.rows(); ++row)
        if (lineProduct(lines, row) == 0)
            return row;
    return lines.appendEmptyRow();
}

} // namespace

std::int32_t lineProduct(const ItemLineTable &lines, int row) {
    bool ok = false;
    const std::int32_t oid = lines.cell(row, OrderColumn::oid).trimmed().toInt(&ok);
    return ok ? oid : 0;
}

MergedLine mergeOrderLine(ItemLineTable &lines, const ProductSummary &product, std::int32_t count) {
    const QString price = brief(product.price);
    for (int row = 1; row < lines.rows(); ++row) {
        if (lineProduct(lines, row) != product.oid || lines.cell(row, OrderColumn::price) != price)
            continue;
        const double quantity =
            double(parseIntText(lines.cell(row, OrderColumn::quantity).toStdString())) + count;
        lines.setCell(row, OrderColumn::quantity, brief(quantity));
        lines.setCell(row, OrderColumn::amount, brief(quantity * product.price));
        return {row, false};
    }
    const int row = firstEmptyRow(lines);
    lines.setCell(row, OrderColumn::oid, QString::number(product.oid));
    lines.setCell(row, OrderColumn::code, QString::fromStdString(product.id));
    lines.setCell(row, OrderColumn::name, QString::fromStdString(product.name));
    lines.setCell(row, OrderColumn::quantity, QString::number(count));
    lines.setCell(row, OrderColumn::price, price);
    lines.setCell(row, OrderColumn::amount, brief(double(count) * product.price));
    return {row, true};
}

QString stockLeftText(std::int32_t quantity) {
    return "貨品庫存量: " + brief(quantity);
}
