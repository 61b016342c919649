#pragma once
// Lays a string grid out on pages: the grid's own column widths and row
// height, the header row repeated at the top of every page the grid flows
// onto, each further page starting 15 mm from the top, 5 mm kept free at the
// bottom. Hidden columns (at most 5 pixels wide) print with width 0; empty
// rows at the grid's end are left off the paper.
//
// A grid wider than the paper is never cut: its columns are split into
// parts that each fit the page, the key columns (code, name) repeated at the
// left of every part. Each stretch of rows is printed part after part, so
// the pages read in order. A grid split into parts or running over more than
// one page has the document number its pages. On a narrow paper a column
// that would not fit beside the key columns even alone (the key columns
// themselves, when they take more than two thirds of the room) is narrowed
// to the room there is; its texts wrap whole over as many lines as they
// take, their rows growing, so that nothing that tells rows apart is lost.
// There the grid starts at the paper's margin, the key columns keep the
// share of the width that takes the fewest pages and the other columns the
// width their texts need.
//
// No row reaches the page's foot: a row that does not fit goes to the next
// page, one taller than a whole page is split where the page ends, and the
// header keeps to fewer lines on a paper too short for three.
//
// Text stays inside its cell: a header title wraps (the header row grows to
// hold up to three lines), other text is cut at the cell's edge, and a number
// is drawn smaller rather than lose a digit.
#include "client/shell/print/page_document.h"

#include <QFont>

#include <vector>

class StringGridModel;

struct GridPrintStyle {
    QFont font;
    // Columns up to this one are text: left-aligned at the cell's top; later
    // columns, and any the grid shows right-aligned on the screen, are
    // right-aligned, on the same baseline as the text. -1: all are text.
    int lastLeftColumn = -1;
    // Black cell borders, else white (invisible) ones.
    bool blackCellLines = false;
    // How many columns from the left are repeated on every part of a grid
    // too wide for the paper; -1: the text columns up to lastLeftColumn (the
    // first three columns when every column is text).
    int keyColumns = -1;
};

constexpr double gridBottomMarginMillimetres = 5;
constexpr double gridRightMarginMillimetres = 5;
// Where a grid starts on a paper too narrow for its key columns.
constexpr double gridNarrowPaperLeftMarginMillimetres = 5;
constexpr double gridFollowingPageTopMillimetres = 15;
// Room kept at the foot of numbered pages for their number.
constexpr double pageNumberRoomMillimetres = 10;
// Room between a cell's border and its text.
constexpr double gridCellPadding = 2;
// Room on either side of a figure, so that figures of neighbouring cells
// never read as one ("9" beside "1,234,567.88").
constexpr double gridFigurePadding = 5;

// The lowest y a grid row may reach on the document's pages: `millimetres`
// above the paper's bottom edge as it comes out on paper.
double pageFoot(const PageDocument &document, double millimetres);
// That of the document as it is: above the page number when pages are
// numbered.
double pageFoot(const PageDocument &document);
// The y on the document's pages of what lies `millimetres` below the paper's
// top edge as it comes out on paper.
double pageTop(const PageDocument &document, double millimetres);

// Draws the grid from (x, y) on the document's current page, adding pages as
// needed; the page after the grid's last row is left current. Returns the y
// just below the last row.
double printGridRows(PageDocument &document, double x, double y, const StringGridModel &grid,
                     const GridPrintStyle &style);

// The width a column has on the screen: 0 for a hidden column.
int printedColumnWidth(const StringGridModel &grid, int column);

struct GridColumnLayout {
    // The columns of each part, in order.
    std::vector<std::vector<int>> parts;
    // Each column's width on paper: its screen width, or less where that
    // would not fit the paper; 0 for a hidden column.
    std::vector<double> widths;

    // The paper is too narrow for the key columns as they are: they are
    // narrowed, and the other columns keep only the width their texts need.
    bool narrowPaper = false;

    // True when the column prints narrower than on the screen.
    bool narrowed(const StringGridModel &grid, int column) const;
};

// How a grid is printed when it is `room` pixels wide at most: one part
// holding every column when the grid fits, else parts that each start with
// the key columns, no part wider than `room`. Hidden columns are left out.
// `keyShare`: the share of the room the key columns take at most when the
// grid does not fit; 0: two thirds, less where that leaves fewer than a few
// other columns beside them.
GridColumnLayout gridColumnLayout(const StringGridModel &grid, const GridPrintStyle &style, double room,
                                  double keyShare = 0);
