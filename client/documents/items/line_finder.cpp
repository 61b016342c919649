/*
 * Indexes the grid's rows by key so that an entry can find a line without rereading the grid. It
 * also hands out blank rows from a cursor that only moves forward.
 */
#include "client/documents/items/line_finder.h"

LineFinder::LineFinder(const ItemLineTable &lines, RowKey rowKey) {
    for (int row = 1; row < lines.rows(); ++row) {
        const QString key = rowKey(lines, row);
        // Only the first row of each key is kept, so find returns the earliest of duplicate lines;
        // 0 means none, since rows start at 1.
        if (!key.isEmpty() && !firstRows.contains(key)) firstRows.insert(key, row);
    }
}

int LineFinder::find(const QString &key) const { return firstRows.value(key, 0); }

int LineFinder::blankRow(ItemLineTable &lines) {
    // Rows before the cursor are never blank again: the entry only fills rows.
    while (nextBlank < lines.rows() &&
           (lineProduct(lines, nextBlank) != 0 || !lines.cell(nextBlank, lineCodeColumn).trimmed().isEmpty()))
        ++nextBlank;
    if (nextBlank >= lines.rows()) nextBlank = lines.appendEmptyRow();
    return nextBlank;
}

void LineFinder::started(int row, const QString &key) {
    if (!firstRows.contains(key)) firstRows.insert(key, row);
}
