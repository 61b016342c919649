/*
 * Turns label-sheet millimetres into cell corners and pixels, and walks a run of labels cell by
 * cell across sheets.
 */
#include "client/documents/label_sheet/label_grid.h"

#include <stdexcept>

int wholePixels(double mm) { return static_cast<int>(mm * 96.0 / 25.4); }

CellCorner cellCorner(const SheetLayout &layout, int column, int row) {
    // With left 5, width 40 and column 2, x is 85 mm.
    return {layout.left + column * layout.cellWidth, layout.top + row * layout.cellHeight};
}

LabelCursor::LabelCursor(int columns, int rows, int startColumn, int startRow)
    : columns_(columns), rows_(rows) {
    if (columns <= 0 || rows <= 0) throw std::invalid_argument("a label sheet needs rows and columns");
    // The start is made non-negative: column -1 on 3 columns becomes column 2.
    column_ = ((startColumn % columns) + columns) % columns;
    row_ = ((startRow % rows) + rows) % rows;
}

LabelSlot LabelCursor::next() {
    // A full sheet turns over only when another label is asked for.
    if (row_ == rows_) {
        row_ = 0;
        ++page_;
    }
    used_ = true;
    const LabelSlot slot{page_, column_, row_};
    if (++column_ == columns_) {
        column_ = 0;
        ++row_;
    }
    return slot;
}
