#include "client/documents/items/order_lines.h"

#include "common/core/number_text.h"

MergedLine mergeOrderLine(ItemLineTable &lines, const ProductSummary &product, std::int32_t count) {
    const QString price = briefNumber(product.price);
    for (int row = 1; row < lines.rows(); ++row) {
        if (lineProduct(lines, row) != product.oid || lines.cell(row, OrderColumn::price) != price)
            continue;
        const std::int32_t quantity = addedQuantity(lines.cell(row, OrderColumn::quantity), count);
        lines.setCell(row, OrderColumn::quantity, briefNumber(quantity));
        lines.setCell(row, OrderColumn::amount, briefNumber(double(quantity) * product.price));
        return {row, false};
    }
    const int row = firstBlankLine(lines);
    lines.setCell(row, OrderColumn::oid, QString::number(product.oid));
    lines.setCell(row, OrderColumn::code, QString::fromStdString(product.id));
    lines.setCell(row, OrderColumn::name, QString::fromStdString(product.name));
    lines.setCell(row, OrderColumn::quantity, QString::number(count));
    lines.setCell(row, OrderColumn::price, price);
    lines.setCell(row, OrderColumn::amount, briefNumber(double(count) * product.price));
    return {row, true};
}

void takePickedProduct(ItemLineTable &lines, int row, const QStringList &picked) {
    lines.setCell(row, OrderColumn::oid, picked.value(0));
    lines.setCell(row, OrderColumn::code, picked.value(1));
    lines.setCell(row, OrderColumn::name, picked.value(3));
    lines.setCell(row, OrderColumn::quantity, "1");
    lines.setCell(row, OrderColumn::price, picked.value(4));
}

OrderTotals updateOrderAmounts(ItemLineTable &lines, const ExactPrices &exactPrices) {
    OrderTotals totals;
    for (int row = 1; row < lines.rows(); ++row) {
        const std::int32_t product = lineProduct(lines, row);
        if (product == 0) continue;
        const double quantity = lineQuantity(lines.cell(row, OrderColumn::quantity));
        const auto exact = exactPrices.find(product);
        const double price = exact != exactPrices.end()
                                 ? exact->second
                                 : parseFloatText(lines.cell(row, OrderColumn::price).toStdString());
        // One form for every price, however it came: typed, picked or scanned;
        // a price with more decimals than the form shows keeps them.
        const QString shownPrice = briefNumber(price);
        if (exact == exactPrices.end() && parseFloatText(shownPrice.toStdString()) == price)
            lines.setCell(row, OrderColumn::price, shownPrice);
        lines.setCell(row, OrderColumn::amount, briefNumber(quantity * price));
        totals.quantity += quantity;
        totals.amount += quantity * price;
    }
    return totals;
}

QString lineAmountText(const QString &quantity, const QString &price) {
    double quantityValue = 0;
    double priceValue = 0;
    tryParseFloatText(quantity.toStdString(), quantityValue);
    tryParseFloatText(price.toStdString(), priceValue);
    return briefNumber(quantityValue * priceValue);
}

QString stockLeftText(std::int32_t quantity) {
    return "貨品庫存量: " + briefNumber(quantity);
}
