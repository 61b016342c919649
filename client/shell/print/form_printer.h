#pragma once
// Prints a data-entry window as it looks on the screen: each visible control
// redrawn on the page at its own position (pixels of 1/96 inch), labels and
// edits as text, check boxes and radio buttons as drawn marks, memos line by
// line over as many pages as they need, grids through the grid printer,
// panels and group boxes with their children.
#include "client/shell/print/page_document.h"

#include <functional>

class QWidget;
class StringGridView;

struct FormPrintContext {
    PageDocument &document;
    // Prints a grid of the window at (x, y); the print preview records it as
    // the printed grid.
    std::function<void(int x, int y, const StringGridView &grid)> printGrid;
};

// Every direct child control of `window`, in the window's order of children,
// drawn at the offset (x, y).
void printFormControls(FormPrintContext &context, const QWidget &window, int x, int y);

// One control, by its kind; kinds without a printed form (buttons, ...) draw
// nothing, and neither do hidden controls.
void printFormControl(FormPrintContext &context, const QWidget &control, int x, int y);

// Where the memo flow breaks a page: this far above the page's bottom edge.
constexpr int memoBottomGap = 80;
// Where a memo continues on a new page: its next line at this y + the pitch.
constexpr int memoFollowingPageTop = 50;
