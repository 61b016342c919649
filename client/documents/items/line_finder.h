#pragma once
// Where the lines of a document grid stand while many items are entered at
// once (a sheet of 20,000 rows): the first row of each line key (a product,
// or a product at a price text) and the first blank row, so that each item
// is merged without reading every line again. Built from the lines as they
// are when an entry starts, it stays true while the entry alone changes
// them: filling blank rows and adding to the lines it found.
#include "client/documents/items/item_line_table.h"

#include <QHash>
#include <QString>

#include <functional>

class LineFinder {
public:
    // The key of a row; an empty key for a row without a line.
    using RowKey = std::function<QString(const ItemLineTable &lines, int row)>;

    LineFinder(const ItemLineTable &lines, RowKey rowKey);

    // The first row of that key, 0 when none.
    int find(const QString &key) const;
    // The first row with neither a product nor a typed code (a code typed
    // and not yet looked up is kept for its question at save), or a new row
    // at the end.
    int blankRow(ItemLineTable &lines);
    // The entry started a line of that key on `row`.
    void started(int row, const QString &key);

private:
    QHash<QString, int> firstRows;
    int nextBlank = 1;
};
