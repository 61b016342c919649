#pragma once
// Prints a data-entry window as it looks on the screen: each visible control
// redrawn on the page at its own position (pixels of 1/96 inch), labels and
// edits as text, check boxes and radio buttons as drawn marks, memos line by
// line over as many pages as they need, grids through the grid printer,
// panels and group boxes with their children. Where the window's scale
// would shrink its text below a readable size (a wide window on narrow
// paper), its bands of plain text (labels, edits, memos) print as lines of
// text, row by row, and its grids at a readable size through the grid
// printer, split into column parts as the paper needs.
//
// A grid prints all its rows, however long it is on paper: what lies above or
// beside it stays on the page the grid starts on, what lies below it (the
// totals) follows its last printed row, on a new page when it would not fit.
#include "client/shell/print/page_document.h"

#include <functional>

class QTableWidget;
class QWidget;
class StringGridView;

struct FormPrintContext {
    PageDocument &document;
    // Print a grid or a table of the window at (x, y) of `target` (the
    // document, or a sheet placed on it) through the grid printer; each
    // returns the y just below its last row, on the target's current page.
    // The print preview records a grid as the printed grid.
    std::function<double(PageDocument &target, int x, int y, const StringGridView &grid)> printGrid;
    std::function<double(PageDocument &target, int x, int y, const QTableWidget &table)> printTable;
};

// Every direct child control of `window`, in the window's order of children,
// drawn at the offset (x, y), the controls below a grid moved to follow it.
void printFormControls(FormPrintContext &context, const QWidget &window, int x, int y);

// One control, by its kind; kinds without a printed form (buttons, ...) draw
// nothing, and neither do hidden controls.
void printFormControl(FormPrintContext &context, const QWidget &control, int x, int y);

// Where a memo continues on a new page: its next line at this y + the pitch.
constexpr int memoFollowingPageTop = 50;
