/*
 * Drives one entry. It refuses a source with bad lines, brackets the items with the sink's
 * entryStarts and entryEnds, and feeds the items one by one to addItem while reporting progress
 * and tallying the outcomes into an EntryReport.
 */
#include "client/documents/items/item_entry_run.h"

#include "common/core/number_text.h"

namespace {

// The sink's entry ends however the entry does, a lost connection included.
class SinkEntry {
public:
    explicit SinkEntry(ItemSink &sink) : sink(sink) { sink.entryStarts(); }
    ~SinkEntry() { sink.entryEnds(); }
    SinkEntry(const SinkEntry &) = delete;
    SinkEntry &operator=(const SinkEntry &) = delete;

private:
    ItemSink &sink;
};

} // namespace

EntryReport enterItems(ItemSink &sink, const ItemList &source, const EntryProgress &progress) {
    EntryReport report;
    if (!source.bad.empty()) {
        report.rejected = true;
        return report;
    }
    const SinkEntry entry(sink);
    const int total = int(source.items.size());
    int done = 0;
    for (const ItemCount &item : source.items) {
        // done counts the items before the current one, so for 3 items the calls are (0,3), (1,3),
        // (2,3), and then (3,3) below.
        if (progress) progress(done++, total);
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
    if (progress) progress(total, total);
    return report;
}
