/*
 * Looks each barcode up at the sending branch and merges it by product oid. Only a product that
 * has no line yet costs a second request, ProductShift, and its answer replaces the barcode
 * look-up's values for the new line.
 */
#include "client/documents/item_actions/transfer_item_sink.h"

#include "client/documents/item_actions/barcode_lookup.h"
#include "client/documents/items/order_lines.h"
#include "client/documents/items/transfer_lines.h"

ItemAdded TransferItemSink::addItem(const std::string &barcode, std::int32_t count) {
    auto product = lookUpBarcode(connection, BarcodeLookupKey::Sale, from, barcode);
    if (!product)
        return {ItemAdded::Unknown, 0};
    std::optional<LineFinder> once;
    // Outside an entry, a finder is built from the lines for this call alone and kept in once, so
    // the reference stays valid until the function returns.
    LineFinder &finder = entryFinder ? *entryFinder : once.emplace(transferLineFinder(lines));
    int row = finder.find(transferLineKey(product->oid));
    if (row > 0) {
        addToTransferLine(lines, row, count);
    } else {
        // A refusal keeps the barcode look-up's values.
        if (auto shift = lookUpTransferProduct(connection, product->oid, from, to))
            product = shift;
        row = startTransferLine(lines, finder, *product, count);
    }
    stockText = stockLeftText(product->quantity);
    lastOid = product->oid;
    return {ItemAdded::Added, row};
}

void TransferItemSink::entryStarts() { entryFinder.emplace(transferLineFinder(lines)); }

void TransferItemSink::entryEnds() { entryFinder.reset(); }
