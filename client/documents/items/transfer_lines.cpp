/*
 * Keeps transfer lines at one per product oid. A new product is written into the finder's blank
 * row and registered with it. A repeat only adds to the quantity and leaves the value as first
 * worked out.
 */
#include "client/documents/items/transfer_lines.h"

#include "common/core/number_text.h"

QString transferLineKey(std::int32_t productOid) { return QString::number(productOid); }

LineFinder transferLineFinder(const ItemLineTable &lines) {
    return LineFinder(lines, [](const ItemLineTable &table, int row) {
        const std::int32_t product = lineProduct(table, row);
        return product == 0 ? QString() : transferLineKey(product);
    });
}

void addToTransferLine(ItemLineTable &lines, int row, std::int32_t count) {
    // A line at "4" that takes 3 more becomes "7".
    lines.setCell(row, TransferColumn::quantity, briefNumber(addedQuantity(lines.cell(row, TransferColumn::quantity), count)));
}

int startTransferLine(ItemLineTable &lines, LineFinder &finder, const ProductSummary &product, std::int32_t count) {
    const int row = finder.blankRow(lines);
    lines.setCell(row, TransferColumn::oid, QString::number(product.oid));
    lines.setCell(row, TransferColumn::code, QString::fromStdString(product.id));
    lines.setCell(row, TransferColumn::quantity, briefNumber(count));
    // For example, 3 of a product at 2.5 gives the value 7.5.
    lines.setCell(row, TransferColumn::value, briefNumber(double(count) * product.price));
    lines.setCell(row, TransferColumn::name, QString::fromStdString(product.name));
    // The key is the oid alone, as in transferLineFinder, so the next item of this product finds
    // this row.
    finder.started(row, transferLineKey(product.oid));
    return row;
}
