#pragma once
// Lays a string grid out on pages: the grid's own column widths and row
// height, the header row repeated at the top of every page the grid flows
// onto, each further page starting 15 mm from the top, 5 mm kept free at the
// bottom. The hidden key column (at most 5 pixels wide) prints with width 0.
#include "client/shell/print/page_document.h"

#include <QFont>

class StringGridModel;

struct GridPrintStyle {
    QFont font;
    // Columns up to this one are text: left-aligned at the cell's top; later
    // columns are right-aligned and centred vertically. -1: all are text.
    int lastLeftColumn = -1;
    // Black cell borders, else white (invisible) ones.
    bool blackCellLines = false;
};

constexpr double gridBottomMarginMillimetres = 5;
constexpr double gridFollowingPageTopMillimetres = 15;
// Room between a cell's border and its text.
constexpr double gridCellPadding = 2;

// Draws the grid from (x, y) on the document's current page, adding pages as
// needed; the page after the grid's last row is left current. Returns the y
// just below the last row.
double printGridRows(PageDocument &document, double x, double y, const StringGridModel &grid,
                     const GridPrintStyle &style);

// The printed width of a column: 0 for the hidden key column.
int printedColumnWidth(const StringGridModel &grid, int column);
