#pragma once
// What an item source (the hand-held reader's data.txt, an item sheet) holds
// once it has been read whole: the barcodes with their counts, in file order,
// and every line that could not be read. Nothing is merged while any line is
// bad, so a file is taken whole or not at all.
#include <cstdint>
#include <string>
#include <vector>

struct ItemCount {
    std::string barcode;  // as written, not trimmed
    std::int32_t count = 0;
    int line = 0;         // line of data.txt or row of the sheet, from 1
};

struct BadItemLine {
    int line = 0;         // 0: the file as a whole
    std::string text;     // the line as read, for the message
    std::string reason;
};

struct ItemList {
    std::vector<ItemCount> items;
    std::vector<BadItemLine> bad;
    int skipped = 0;      // sheet rows whose count is 0 or below
};
