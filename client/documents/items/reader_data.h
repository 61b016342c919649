#pragma once
// data.txt, the counts the hand-held reader program leaves in the working
// folder: one entry a line, a barcode, a comma and a signed decimal count.
//
// A line ends with CR, LF or CR LF. Blank lines are skipped. The barcode is
// everything before the first comma, taken as written; every later comma is
// dropped, so "A1,1,0" is barcode A1 with count 10 (the reader's own way of
// writing large counts). A line with no barcode, a count that is not an
// integer within int32, and a last line without its end (the reader stopped
// while writing) are bad lines.
#include "client/documents/items/item_list.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

inline constexpr std::size_t readerDataSizeLimit = 4 * 1024 * 1024;

ItemList parseReaderData(std::string_view bytes);

// Reads and parses the file; a file larger than `sizeLimit` or one that
// cannot be read is one bad line 0 and nothing else.
ItemList readReaderDataFile(const std::filesystem::path &file,
                            std::size_t sizeLimit = readerDataSizeLimit);
