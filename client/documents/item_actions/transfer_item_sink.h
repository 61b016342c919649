#pragma once
// Items of a transfer: looked up by barcode at the sending branch, merged by
// product alone; a new line takes the stock and cost of "ProductShift".
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/line_finder.h"
#include "client/documents/items/item_sink.h"
#include "common/protocol/www_connection.h"

#include <QString>

#include <optional>

class TransferItemSink : public ItemSink {
public:
    TransferItemSink(WWWconnection &connection, std::int32_t from, std::int32_t to, ItemLineTable &lines)
        : connection(connection), from(from), to(to), lines(lines) {}

    ItemAdded addItem(const std::string &barcode, std::int32_t count) override;
    void entryStarts() override;
    void entryEnds() override;

    // "貨品庫存量: <n>" of the last product found; empty before the first.
    const QString &stockLeft() const { return stockText; }
    // The oid of the last product found, 0 before the first.
    std::int32_t lastProduct() const { return lastOid; }

private:
    WWWconnection &connection;
    std::int32_t from;
    std::int32_t to;
    ItemLineTable &lines;
    QString stockText;
    std::int32_t lastOid = 0;
    std::optional<LineFinder> entryFinder;  // during an entry
};
