/*
 * Splits the reader's data into lines and each line into a barcode and a count. Good entries are
 * collected in items, and rejected lines in bad with their number, text and reason.
 * readReaderDataFile caps the bytes it reads before parsing them.
 */
#include "client/documents/items/reader_data.h"

#include "common/core/strict_integer.h"

#include <fstream>

namespace {

void parseLine(std::string_view line, int lineNumber, ItemList &list) {
    const std::size_t comma = line.find(',');
    ItemCount item;
    item.line = lineNumber;
    item.barcode = std::string(line.substr(0, comma));
    std::string count;
    // Without a comma the count stays empty. After the first comma, commas are skipped, so
    // "B,2,500" gives the count text "2500".
    if (comma != std::string_view::npos)
        for (char c : line.substr(comma + 1))
            if (c != ',')
                count += c;
    const std::string text(line);
    if (item.barcode.empty()) {
        list.bad.push_back({lineNumber, text, "沒有條碼"});
        return;
    }
    if (count.empty()) {
        list.bad.push_back({lineNumber, text, "沒有數量"});
        return;
    }
    const auto value = parseStrictInteger(count);
    if (!value) {
        list.bad.push_back({lineNumber, text, "數量不是整數"});
        return;
    }
    item.count = *value;
    list.items.push_back(std::move(item));
}

} // namespace

ItemList parseReaderData(std::string_view bytes) {
    ItemList list;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        ++lineNumber;
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            list.bad.push_back({lineNumber, std::string(bytes.substr(start)), "最後一行不完整"});
            break;
        }
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // CR LF ends one line, and a lone CR or LF ends a line too. Empty lines still advance the
        // line number.
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
        if (!line.empty())
            parseLine(line, lineNumber, list);
    }
    return list;
}

ItemList readReaderDataFile(const std::filesystem::path &file, std::size_t sizeLimit) {
    ItemList list;
    std::ifstream in(file, std::ios::binary);
    // One byte beyond the limit is asked for, so a file that fills the buffer is known to be too
    // large.
    std::string bytes(sizeLimit + 1, '\0');
    if (in)
        in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file shorter than the buffer stops at end of file, which is not an error here. A file that
    // could not be opened is reported.
    if (!in && !in.eof()) {
        list.bad.push_back({0, {}, "無法讀取檔案"});
        return list;
    }
    bytes.resize(std::size_t(in.gcount()));
    if (bytes.size() > sizeLimit) {
        list.bad.push_back({0, {}, "檔案太大 (超過 " + std::to_string(sizeLimit / 1024) + " KB)"});
        return list;
    }
    return parseReaderData(bytes);
}
