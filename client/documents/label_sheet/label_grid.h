#pragma once
// Where labels go on a sheet: the corner of a cell, the whole 1/96-inch
// pixels a barcode is placed at, and the walk from cell to cell (row by row,
// onto a new sheet after the last cell) of a run of labels.
#include <cstdint>

// The whole 1/96-inch pixels of `mm` millimetres, cut toward zero (10 mm -> 37).
int wholePixels(double mm);

struct SheetLayout {
    double left = 0;  // mm, page edge to the first cell
    double top = 0;
    double cellWidth = 0;
    double cellHeight = 0;
};

struct CellCorner {
    double x = 0;  // mm from the page's left edge
    double y = 0;  // mm from the page's top edge
};

CellCorner cellCorner(const SheetLayout &layout, int column, int row);

struct LabelSlot {
    int page = 0;
    int column = 0;
    int row = 0;

    bool operator==(const LabelSlot &) const = default;
};

// Hands out the cells of a run of labels from a start cell. A new sheet is
// begun only when a label is put on it, so a run that ends in the last cell
// leaves no empty sheet behind.
class LabelCursor {
public:
    // columns and rows must be above 0; the start cell is taken modulo them.
    LabelCursor(int columns, int rows, int startColumn = 0, int startRow = 0);

    LabelSlot next();
    // Sheets used so far.
    int pageCount() const { return used_ ? page_ + 1 : 0; }

private:
    int columns_;
    int rows_;
    int column_;
    int row_;
    int page_ = 0;
    bool used_ = false;
};
