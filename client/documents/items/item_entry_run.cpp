#include "client/documents/items/item_entry_run.h"

#include "common/core/number_text.h"

EntryReport enterItems(ItemSink &sink, const ItemList &source) {
    EntryReport report;
    if (!source.bad.empty()) {
        report.rejected = true;
        return report;
    }
    for (const ItemCount &item : source.items) {
        ItemAdded result;
        try {
            result = sink.addItem(item.barcode, item.count);
        } catch (const NumberConversionError &error) {
            report.stoppedBy = error.what();
            return report;
        }
        switch (result.outcome) {
        case ItemAdded::Added:
            ++report.added;
            report.lastRow = result.row;
            break;
        case ItemAdded::Unknown:
            report.unknown.push_back(item.barcode);
            break;
        }
    }
    return report;
}
