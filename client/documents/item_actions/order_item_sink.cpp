/*
 * Looks up each barcode with the sink's key and branch and merges it into the lines. During an
 * entry it uses the LineFinder kept for that entry; otherwise it reads the lines. The stock text,
 * oid and new-line flag describe the last product found.
 */
#include "client/documents/item_actions/order_item_sink.h"

#include "client/documents/items/order_lines.h"

ItemAdded OrderItemSink::addItem(const std::string &barcode, std::int32_t count) {
    const auto found = lookUpBarcode(connection, key, branch, barcode);
    if (!found)
        return {ItemAdded::Unknown, 0};
    const OrderKind kind = key == BarcodeLookupKey::Sale ? OrderKind::sale : OrderKind::purchase;
    const MergedLine merged = entryFinder ? mergeOrderLine(lines, *entryFinder, *found, count, kind)
                                          : mergeOrderLine(lines, *found, count, kind);
    startedLine = merged.newLine;
    stockText = stockLeftText(found->quantity);
    product = found->oid;
    return {ItemAdded::Added, merged.row};
}

void OrderItemSink::entryStarts() { entryFinder.emplace(orderLineFinder(lines)); }

void OrderItemSink::entryEnds() { entryFinder.reset(); }
