#include "client/documents/item_actions/order_item_sink.h"

#include "client/documents/items/order_lines.h"

ItemAdded OrderItemSink::addItem(const std::string &barcode, std::int32_t count) {
    const auto product = lookUpBarcode(connection, key, branch, barcode);
    if (!product)
        return {ItemAdded::Unknown, 0};
    const MergedLine merged = mergeOrderLine(lines, *product, count);
    startedLine = merged.newLine;
    stockText = stockLeftText(product->quantity);
    return {ItemAdded::Added, merged.row};
}
