#include "client/documents/items/transfer_lines.h"

#include "common/core/number_text.h"

int findTransferLine(const ItemLineTable &lines, std::int32_t productOid) {
    for (int row = 1; row < lines.rows(); ++row)
        if (lineProduct(lines, row) == productOid)
            return row;
    return 0;
}

void addToTransferLine(ItemLineTable &lines, int row, std::int32_t count) {
    lines.setCell(row, TransferColumn::quantity, briefNumber(addedQuantity(lines.cell(row, TransferColumn::quantity), count)));
}

int startTransferLine(ItemLineTable &lines, const ProductSummary &product, std::int32_t count) {
    const int row = firstBlankLine(lines);
    lines.setCell(row, TransferColumn::oid, QString::number(product.oid));
    lines.setCell(row, TransferColumn::code, QString::fromStdString(product.id));
    lines.setCell(row, TransferColumn::quantity, briefNumber(count));
    lines.setCell(row, TransferColumn::value, briefNumber(double(count) * product.price));
    lines.setCell(row, TransferColumn::name, QString::fromStdString(product.name));
    return row;
}
