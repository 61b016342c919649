#pragma once
// Where entered items go: a document window's look-up and merge, or the
// stock take's count column. One call per barcode.
#include <cstdint>
#include <string>

struct ItemAdded {
    enum Outcome { Added, Unknown };
    Outcome outcome = Unknown;
    int row = 0;  // the grid row that holds the item when Added
};

class ItemSink {
public:
    virtual ~ItemSink() = default;
    // May throw NumberConversionError when a line it merges into holds a
    // quantity that cannot be read; a sink that asks the server throws
    // ConnectionLost when the connection fails.
    virtual ItemAdded addItem(const std::string &barcode, std::int32_t count) = 0;

    // Around the items of one entry (a reader file, a sheet): nothing but the
    // entry changes the lines in between, so a sink may keep track of them
    // instead of reading every line for each item.
    virtual void entryStarts() {}
    virtual void entryEnds() {}
};
