#pragma once
// Items of a purchase or sales order: each barcode is looked up at the
// document's branch and merged into the window's lines.
#include "client/documents/item_actions/barcode_lookup.h"
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/line_finder.h"
#include "client/documents/items/item_sink.h"

#include <QString>

#include <optional>

class OrderItemSink : public ItemSink {
public:
    OrderItemSink(WWWconnection &connection, BarcodeLookupKey key, std::int32_t branch,
                  ItemLineTable &lines)
        : connection(connection), key(key), branch(branch), lines(lines) {}

    ItemAdded addItem(const std::string &barcode, std::int32_t count) override;
    void entryStarts() override;
    void entryEnds() override;

    // "貨品庫存量: <n>" of the last product found; empty before the first.
    const QString &stockLeft() const { return stockText; }
    // The oid of the last product found, 0 before the first.
    std::int32_t lastProduct() const { return product; }
    // The last product started a line of its own.
    bool lastStartedLine() const { return startedLine; }

private:
    WWWconnection &connection;
    BarcodeLookupKey key;
    std::int32_t branch;
    ItemLineTable &lines;
    QString stockText;
    std::int32_t product = 0;
    bool startedLine = false;
    std::optional<LineFinder> entryFinder;  // during an entry
};
