#pragma once
// Puts every item of a source into a sink, in order. A source with any bad
// line is not entered at all (fixing the file and reading it again must not
// double the lines taken the first time). An exception of the sink (a lost
// connection) passes through and ends the entry at once: the rest would all
// read as unknown barcodes.
#include "client/documents/items/item_list.h"
#include "client/documents/items/item_sink.h"

#include <functional>
#include <string>
#include <vector>

struct EntryReport {
    bool rejected = false;             // the source had bad lines: nothing was entered
    int added = 0;
    std::vector<std::string> unknown;  // barcodes the sink did not know, in order
    int lastRow = 0;                   // the row of the last item added, 0 when none
    std::string stoppedBy;             // why the entry stopped early, otherwise empty
};

// Told how many items of how many are done: before each item, and once
// more when all are (done == total). Long entries show it and let the
// program go on meanwhile.
using EntryProgress = std::function<void(int done, int total)>;

EntryReport enterItems(ItemSink &sink, const ItemList &source, const EntryProgress &progress = {});
