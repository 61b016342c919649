/*
 * Merges looked-up products into order lines and works out line amounts and totals. mergeOrderLine
 * asks a LineFinder, keyed by oid and price text, for the line to grow. Otherwise it writes a new
 * line into the finder's blank row and reports it with started(). Both update functions share
 * addUpLines and differ only in how a row's unit price is read and rewritten.
 */
#include "client/documents/items/order_lines.h"

#include "common/core/number_text.h"

#include <cfloat>
#include <cmath>

namespace {

// The newline keeps the two parts apart: product 42 at "12.50" gives "42\n12.50", and the same
// product at another price text is another key.
QString orderLineKey(std::int32_t product, const QString &price) { return QString::number(product) + '\n' + price; }

} // namespace

LineFinder orderLineFinder(const ItemLineTable &lines) {
    // A row without a product gives the empty key, which the finder takes as a row without a line.
    return LineFinder(lines, [](const ItemLineTable &table, int row) {
        const std::int32_t product = lineProduct(table, row);
        return product == 0 ? QString() : orderLineKey(product, table.cell(row, OrderColumn::price));
    });
}

MergedLine mergeOrderLine(ItemLineTable &lines, LineFinder &finder, const ProductSummary &product,
                          std::int32_t count, OrderKind kind) {
    // The text is formed as a new line of that kind shows it, so the key matches lines written
    // here and not a line whose price was changed.
    const QString price = kind == OrderKind::purchase ? storedPriceText(product.price) : salesCostText(product.price);
    const QString key = orderLineKey(product.oid, price);
    if (const int row = finder.find(key); row > 0) {
        // The amount is the new quantity times the looked-up price: a line holding 3 that takes 2
        // more at 1.5 becomes 5, with amount 7.5.
        const std::int32_t quantity = addedQuantity(lines.cell(row, OrderColumn::quantity), count);
        lines.setCell(row, OrderColumn::quantity, briefNumber(quantity));
        lines.setCell(row, OrderColumn::amount, briefNumber(double(quantity) * product.price));
        return {row, false};
    }
    const int row = finder.blankRow(lines);
    lines.setCell(row, OrderColumn::oid, QString::number(product.oid));
    lines.setCell(row, OrderColumn::code, QString::fromStdString(product.id));
    lines.setCell(row, OrderColumn::name, QString::fromStdString(product.name));
    lines.setCell(row, OrderColumn::quantity, briefNumber(count));
    lines.setCell(row, OrderColumn::price, price);
    lines.setCell(row, OrderColumn::amount, briefNumber(double(count) * product.price));
    // Clearing it makes updateSalesAmounts use this line's price cell rather than a cost left in
    // the reused row.
    if (kind == OrderKind::sale) lines.setCell(row, OrderColumn::storedCost, QString());
    // Later items of the same key in this entry now add to this row instead of taking another
    // blank row.
    finder.started(row, key);
    return {row, true};
}

MergedLine mergeOrderLine(ItemLineTable &lines, const ProductSummary &product, std::int32_t count, OrderKind kind) {
    // The finder is read from all the lines for this one merge only.
    LineFinder finder = orderLineFinder(lines);
    return mergeOrderLine(lines, finder, product, count, kind);
}

void takePickedProduct(ItemLineTable &lines, int row, const QStringList &picked) {
    lines.setCell(row, OrderColumn::oid, picked.value(0));
    lines.setCell(row, OrderColumn::code, picked.value(1));
    lines.setCell(row, OrderColumn::name, picked.value(3));
    lines.setCell(row, OrderColumn::quantity, "1");
    lines.setCell(row, OrderColumn::price, picked.value(4));
}

namespace {

// Adds up every line, its unit price from `priceOf(row)`, and writes its amount.
template <class PriceOf>
OrderTotals addUpLines(ItemLineTable &lines, PriceOf priceOf) {
    OrderTotals totals;
    for (int row = 1; row < lines.rows(); ++row) {
        if (lineProduct(lines, row) == 0) continue;
        const double quantity = lineQuantity(lines.cell(row, OrderColumn::quantity));
        const double price = priceOf(row);
        lines.setCell(row, OrderColumn::amount, briefNumber(quantity * price));
        totals.quantity += quantity;
        // Totals add the unrounded products, so they can differ slightly from the sum of the shown
        // amounts.
        totals.amount += quantity * price;
    }
    return totals;
}

} // namespace

OrderTotals updateSalesAmounts(ItemLineTable &lines) {
    return addUpLines(lines, [&](int row) {
        double stored = 0;
        // A stored cost that reads as a number is the price used, and the price cell stays as it
        // is.
        if (tryParseFloatText(lines.cell(row, OrderColumn::storedCost).toStdString(), stored)) return stored;
        const double price = parseFloatText(lines.cell(row, OrderColumn::price).toStdString());
        // One form for every price, however it came: picked or scanned; a
        // price with more decimals than the form shows keeps them.
        const QString shownPrice = salesCostText(price);
        if (parseFloatText(shownPrice.toStdString()) == price) lines.setCell(row, OrderColumn::price, shownPrice);
        return price;
    });
}

OrderTotals updatePurchaseAmounts(ItemLineTable &lines) {
    return addUpLines(lines, [&](int row) {
        const double typed = parseFloatText(lines.cell(row, OrderColumn::price).toStdString());
        // Beyond a real4 the save refuses it; until then it is shown as typed.
        if (std::fabs(typed) > double(FLT_MAX)) return typed;
        // The amount uses the float that will be saved, so a typed 0.1 is priced at the float
        // nearest 0.1.
        const float price = float(typed);
        lines.setCell(row, OrderColumn::price, storedPriceText(price));
        return double(price);
    });
}

QString storedPriceText(float price) {
    return QString::fromStdString(storedAmountText(price));
}

QString salesCostText(double cost) {
    const QString text = QString::fromStdString(formatNumber(cost, false, -1));
    // The number texts write a cost of (nearly) nothing as a bare "0".
    return text.contains('.') || text == "NAN" ? text : text + ".00";
}

QString stockLeftText(std::int32_t quantity) {
    return "貨品庫存量: " + briefNumber(quantity);
}
