#include "client/shell/print/grid_printer.h"

#include "client/shell/grid/string_grid_model.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/text_fit.h"
#include "client/shell/print/text_lines.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using ColumnList = std::vector<int>;

// A header title wraps over at most this many lines; the header row grows to hold them.
constexpr int headerLineLimit = 3;

// The text wrapped to `width` over at most `lineLimit` lines, the last one
// cut where it still runs over.
QStringList cellLines(const QString &text, const QFont &font, const QFontMetricsF &metrics, double width,
                      int lineLimit)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    QStringList lines = wrappedLines(text, paperFont(font), width, lineLimit);
    if (!lines.isEmpty())
        lines.last() = cutToWidth(lines.last(), metrics, width);
    return lines;
}

double widthOf(const std::vector<double> &widths, const ColumnList &columns)
{
    double width = 0;
    for (int column : columns)
        width += widths[std::size_t(column)];
    return width;
}

// The shown columns among the first `count`, fewer (but one at least) when
// they would take more than `keyRoom`.
ColumnList keyColumnsOf(const StringGridModel &grid, const GridPrintStyle &style, const std::vector<double> &widths,
                        double keyRoom)
{
    int count = style.keyColumns;
    if (count < 0) {
        const bool textAndNumbers = style.lastLeftColumn >= 0 && style.lastLeftColumn < grid.columns() - 1;
        count = textAndNumbers ? style.lastLeftColumn + 1 : 3;
    }
    ColumnList keys;
    for (int column = 0; column < std::min(count, grid.columns()); ++column)
        if (widths[std::size_t(column)] > 0)
            keys.push_back(column);
    while (keys.size() > 1 && widthOf(widths, keys) > keyRoom)
        keys.pop_back();
    return keys;
}

// Numbers line up on the right on paper as on the screen: the columns after
// the style's last text column, and any the grid itself shows right-aligned.
std::vector<bool> numberColumns(const StringGridModel &grid, const GridPrintStyle &style)
{
    std::vector<bool> numbers(std::size_t(grid.columns()));
    for (int column = 0; column < grid.columns(); ++column) {
        const bool afterText = style.lastLeftColumn >= 0 && column > style.lastLeftColumn;
        const bool shownRight =
            grid.rows() > 1 &&
            (grid.data(grid.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        numbers[std::size_t(column)] = afterText || shownRight;
    }
    return numbers;
}

bool rowIsEmpty(const StringGridModel &grid, int row)
{
    for (int column = 0; column < grid.columns(); ++column)
        if (!grid.cell(row, column).isEmpty())
            return false;
    return true;
}

// The rows that go on paper: empty rows at the end (the blank lines a
// document window keeps for entry) are left out, so that what follows the
// grid follows its last line. One data row stays, however empty.
int printedRows(const StringGridModel &grid)
{
    int rows = grid.rows();
    while (rows > 2 && rowIsEmpty(grid, rows - 1))
        --rows;
    return rows;
}

// Part of a row on one page: lines [firstLine, firstLine + lines) of its
// wrapped texts. A row taller than a page is split into such parts; its
// figures go with the first.
struct RowPiece {
    int row = 0;
    int firstLine = 0;
    int lines = 0;
    double height = 0;
};

using PagePieces = std::vector<RowPiece>;

// How many other columns a part should hold beside the key columns, and
// the share of the room the keys keep however many that leaves.
constexpr int columnsBesideKeys = 3;
constexpr double smallestKeyShare = 0.3;

// A title up to this many characters wide keeps to one line.
constexpr int wholeTitleCharacters = 4;

// The width a column's texts need on paper: its widest text whole, and its
// title whole when it is short, else over no more lines than a header
// holds; never more than its width on the screen.
double neededWidth(const StringGridModel &grid, int column, bool numeric, const QFont &font,
                   const QFontMetricsF &metrics)
{
    const double padding = numeric ? gridFigurePadding : gridCellPadding;
    double widest = 0;
    for (int row = 1; row < grid.rows(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(grid.cell(row, column)));
    double need = widest + 2 * padding;
    const QString &title = grid.cell(0, column);
    const double wholeTitle = metrics.horizontalAdvance(title) + 2 * gridCellPadding;
    const double shortTitle = wholeTitleCharacters * metrics.horizontalAdvance(QChar(0x5B57)) + 2 * gridCellPadding;
    const auto titleFits = [&](double width) {
        return wrappedLines(title, paperFont(font), width - 2 * gridCellPadding).size() <= headerLineLimit;
    };
    if (wholeTitle <= shortTitle) {
        need = std::max(need, wholeTitle);
    } else if (!titleFits(need)) {
        // The narrowest width that holds the title, to a pixel.
        double low = need;
        double high = wholeTitle;
        while (high - low > 1) {
            const double middle = (low + high) / 2;
            (titleFits(middle) ? high : low) = middle;
        }
        need = high;
    }
    return std::min<double>(need, printedColumnWidth(grid, column));
}

class GridPager {
public:
    GridPager(PageDocument &document, double x, const StringGridModel &grid, const GridPrintStyle &style)
        : document(document), x(x), grid(grid), style(style),
          columns(layoutColumns()),
          numbers(numberColumns(grid, style)),
          metrics(pageFontMetrics(style.font)),
          rowCount(printedRows(grid)),
          rowLines(printedRowLines()),
          cellPen(style.blackCellLines ? Qt::black : Qt::white)
    {
    }

    double run(double y)
    {
        if (columns.narrowPaper)
            chooseKeyShare(y);
        // Pages that must be read in order carry their number: a grid split
        // into parts, or one whose rows run over more than one page. Their
        // rows leave room for it (as on pages numbered before the grid).
        auto pages = pageRows(y);
        if (!document.pagesNumbered() && (columns.parts.size() > 1 || pages.size() > 1)) {
            document.numberPages();
            pages = pageRows(y);
        }
        double below = y;
        bool firstPage = true;
        double top = y;
        for (const PagePieces &pieces : pages) {
            // Nothing fits below what the first page holds already: the
            // grid starts on the next page.
            if (pieces.empty()) {
                firstPage = false;
                top = followingTop;
                continue;
            }
            for (const ColumnList &part : columns.parts) {
                if (!firstPage)
                    document.newPage();
                firstPage = false;
                below = hasHeader() ? drawPiece(RowPiece{0, 0, headerLines, headerHeight}, top, part) : top;
                for (const RowPiece &piece : pieces)
                    below = drawPiece(piece, below, part);
            }
            top = followingTop;
        }
        return below;
    }

private:
    bool hasHeader() const { return grid.rows() > 1; }

    // The margin at the paper's right edge, as it comes out on paper.
    double rightMargin() const
    {
        return millimetresToPixels(gridRightMarginMillimetres) / document.paperScale();
    }

    // The grid's columns as they fit the page from x. On a paper too narrow
    // for its key columns the grid moves left to the paper's margin (as it
    // comes out on paper), so that they keep more room.
    GridColumnLayout layoutColumns()
    {
        GridColumnLayout layout = gridColumnLayout(grid, style, document.pageWidth() - x - rightMargin());
        const double margin = document.sheetX(millimetresToPixels(gridNarrowPaperLeftMarginMillimetres));
        if (layout.narrowPaper && x > margin) {
            x = margin;
            layout = gridColumnLayout(grid, style, document.pageWidth() - x - rightMargin());
        }
        return layout;
    }

    // On a narrow paper the share of the width the key columns keep decides
    // how many lines their texts wrap over and how many parts the other
    // columns take: the share that takes the fewest pages is chosen (the
    // pages are numbered, the grid being split).
    void chooseKeyShare(double y)
    {
        document.numberPages();
        const double room = document.pageWidth() - x - rightMargin();
        GridColumnLayout best = columns;
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        // The layout as first found (share 0), then each share from two thirds down.
        std::vector<double> shares{0};
        for (double share = 2.0 / 3; share > smallestKeyShare - 0.01; share -= 0.05)
            shares.push_back(share);
        for (double share : shares) {
            columns = gridColumnLayout(grid, style, room, share);
            rowLines = printedRowLines();
            const std::size_t taken = paperTaken(pageRows(y));
            if (taken < fewest) {
                fewest = taken;
                best = columns;
            }
        }
        columns = std::move(best);
        rowLines = printedRowLines();
    }

    // The header's titles wrap over at most `headerLineLimit` lines, fewer
    // where the page would hold no row below them.
    void fitHeader()
    {
        headerLines = headerLineLimit;
        headerHeight = 0;
        if (!hasHeader())
            return;
        const double smallestRow = std::max<double>(grid.rowHeight(), metrics.lineSpacing() + 2 * gridCellPadding);
        for (;; --headerLines) {
            headerHeight = grid.rowHeight();
            for (int column = 0; column < grid.columns(); ++column)
                if (columns.widths[std::size_t(column)] > 0)
                    headerHeight = std::max(headerHeight, heightOfLines(int(linesOf(0, column).size())));
            if (headerLines == 1 || followingTop + headerHeight + smallestRow <= bottom)
                break;
        }
    }

    // The lines a cell's text is printed in: a title wraps over up to three,
    // a text in a column narrowed for the paper over as many as it takes,
    // any other text keeps to one.
    QStringList linesOf(int row, int column) const
    {
        const double width = columns.widths[std::size_t(column)] - 2 * gridCellPadding;
        const int lineLimit = row == 0 ? headerLines : wraps(column) ? 0 : 1;
        return cellLines(grid.cell(row, column), style.font, metrics, width, lineLimit);
    }

    // Figures keep to their line; other texts wrap only in a narrowed column.
    bool wraps(int column) const
    {
        return !numbers[std::size_t(column)] && columns.narrowed(grid, column);
    }

    double heightOfLines(int lines) const { return double(lines) * metrics.lineSpacing() + 2 * gridCellPadding; }

    // How many lines each printed data row's longest wrapped text takes.
    std::vector<int> printedRowLines() const
    {
        std::vector<int> lines(std::size_t(rowCount), 1);
        for (int column = 0; column < grid.columns(); ++column) {
            if (columns.widths[std::size_t(column)] == 0 || !wraps(column))
                continue;
            for (int row = 1; row < rowCount; ++row)
                lines[std::size_t(row)] = std::max(lines[std::size_t(row)], int(linesOf(row, column).size()));
        }
        return lines;
    }

    // A whole row: the grid's row height, or what its wrapped texts need.
    double wholeHeight(int row) const
    {
        return std::max<double>(grid.rowHeight(), heightOfLines(rowLines[std::size_t(row)]));
    }

    // The data rows of each page, for every part alike: as many as fit
    // above the foot below the header. A row that does not fit goes to the
    // next page; one taller than a whole page is split where the page ends.
    std::vector<PagePieces> paginate(double y, bool startOnNextPage = false)
    {
        bottom = pageFoot(document);
        followingTop = pageTop(document, gridFollowingPageTopMillimetres);
        fitHeader();
        std::vector<PagePieces> pages(1);
        double at = y + headerHeight;
        bool freshPage = false;  // the current page holds only the header
        const auto nextPage = [&] {
            pages.emplace_back();
            at = followingTop + headerHeight;
            freshPage = true;
        };
        if (startOnNextPage)
            nextPage();
        for (int row = hasHeader() ? 1 : 0; row < rowCount; ++row) {
            const int lines = rowLines[std::size_t(row)];
            int first = 0;
            while (first < lines) {
                const double height = first == 0 ? wholeHeight(row) : heightOfLines(lines - first);
                if (at + height <= bottom) {
                    pages.back().push_back(RowPiece{row, first, lines - first, height});
                    at += height;
                    freshPage = false;
                    break;
                }
                const bool fitsAPage = followingTop + headerHeight + height <= bottom;
                const int fitting =
                    std::min(lines - first, int((bottom - at - 2 * gridCellPadding) / metrics.lineSpacing()));
                if (!fitsAPage && fitting >= 1) {
                    const double piece = heightOfLines(fitting);
                    pages.back().push_back(RowPiece{row, first, fitting, piece});
                    first += fitting;
                } else if (freshPage && pages.back().empty()) {
                    // Not one line fits a page of its own: the row goes whole.
                    pages.back().push_back(RowPiece{row, first, lines - first, height});
                    break;
                }
                nextPage();
            }
        }
        return pages;
    }

    // The rows of each page. A grid split into parts repeats the first
    // page's rows on a page of each part; on a short paper, where the first
    // page holds less than half what a later one does and that takes more
    // paper than leaving the first page to what is above the grid, the grid
    // starts on the next page.
    std::vector<PagePieces> pageRows(double y)
    {
        auto pages = paginate(y);
        if (columns.parts.size() > 1 && pages.size() > 1 && 2 * pages[0].size() < pages[1].size()) {
            auto fromNextPage = paginate(y, true);
            if (paperTaken(fromNextPage) < paperTaken(pages))
                return fromNextPage;
        }
        return pages;
    }

    // The sheets the pages take: a page of rows for every part, the first
    // page once when the grid leaves it empty.
    std::size_t paperTaken(const std::vector<PagePieces> &pages) const
    {
        const std::size_t empty = pages.front().empty() ? 1 : 0;
        return empty + (pages.size() - empty) * columns.parts.size();
    }

    // Draws one piece of a row in the part's columns at y; returns the y below it.
    double drawPiece(const RowPiece &piece, double y, const ColumnList &part)
    {
        double left = x;
        for (int column : part) {
            const double width = columns.widths[std::size_t(column)];
            drawCell(QRectF(left, y, width, piece.height), piece, column);
            left += width;
        }
        return y + piece.height;
    }

    // Nothing of a cell's text leaves the cell: a title wraps, a text is cut
    // at its end (or wraps, in a narrowed column), a number is drawn smaller
    // rather than lose a digit. Texts and numbers hang from the cell's top:
    // one baseline for the whole row.
    void drawCell(const QRectF &cell, const RowPiece &piece, int column)
    {
        document.addRect(cell, cellPen);
        const int row = piece.row;
        const QString &text = grid.cell(row, column);
        if (text.isEmpty())
            return;
        const bool title = row == 0;
        const bool numeric = numbers[std::size_t(column)];
        const QRectF inner = cell.adjusted(gridCellPadding, gridCellPadding, -gridCellPadding, -gridCellPadding);
        if (numeric && !title) {
            if (piece.firstLine > 0)
                return;
            const QRectF figure = inner.adjusted(gridFigurePadding - gridCellPadding, 0,
                                                 gridCellPadding - gridFigurePadding, 0);
            const FittedText number = fitToWidth(text, style.font, metrics, figure.width(), true);
            addText(figure.translated(0, number.drop), Qt::AlignRight | Qt::AlignTop, number.text, number.font);
            return;
        }
        const int flags = (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        const double lineHeight = metrics.lineSpacing();
        const QStringList lines = linesOf(row, column);
        const qsizetype end = std::min<qsizetype>(lines.size(), piece.firstLine + piece.lines);
        for (qsizetype line = piece.firstLine; line < end; ++line)
            addText(inner.translated(0, double(line - piece.firstLine) * lineHeight), flags, lines[line],
                    style.font);
    }

    void addText(const QRectF &box, int flags, const QString &text, const QFont &font)
    {
        TextOp op;
        op.box = box;
        op.flags = flags;
        op.text = text;
        op.font = font;
        document.add(std::move(op));
    }

    PageDocument &document;
    double x;
    const StringGridModel &grid;
    const GridPrintStyle &style;
    GridColumnLayout columns;
    std::vector<bool> numbers;  // right-aligned columns
    QFontMetricsF metrics;  // the grid's font on paper
    int rowCount;  // the rows printed, the header included
    std::vector<int> rowLines;  // lines of each printed data row
    int headerLines = headerLineLimit;
    double headerHeight = 0;
    double bottom = 0;  // the foot no row reaches
    double followingTop = 0;  // where the pages after the first start
    QPen cellPen;  // one pen shared by every cell of a large grid
};

} // namespace

double pageFoot(const PageDocument &document, double millimetres)
{
    return document.pageHeight() - millimetresToPixels(millimetres) / document.paperScale();
}

double pageTop(const PageDocument &document, double millimetres)
{
    return document.sheetY(millimetresToPixels(millimetres));
}

double pageFoot(const PageDocument &document)
{
    return pageFoot(document, document.pagesNumbered() ? pageNumberRoomMillimetres : gridBottomMarginMillimetres);
}

int printedColumnWidth(const StringGridModel &grid, int column)
{
    return grid.isHiddenColumn(column) ? 0 : grid.columnWidth(column);
}

bool GridColumnLayout::narrowed(const StringGridModel &grid, int column) const
{
    return widths[std::size_t(column)] < printedColumnWidth(grid, column);
}

GridColumnLayout gridColumnLayout(const StringGridModel &grid, const GridPrintStyle &style, double room,
                                  double keyShare)
{
    GridColumnLayout layout;
    ColumnList shown;
    for (int column = 0; column < grid.columns(); ++column) {
        layout.widths.push_back(printedColumnWidth(grid, column));
        if (layout.widths.back() > 0)
            shown.push_back(column);
    }
    if (widthOf(layout.widths, shown) <= room) {
        layout.parts = {shown};
        return layout;
    }

    // The key columns take two thirds of the room at most. On a paper too
    // narrow for that (or with a share asked for) they take less where two
    // thirds would leave fewer than a few other columns beside them at the
    // width their texts need, and the other columns keep only that width, so
    // that several fit beside them. A single key column wider than its
    // share is narrowed to it, its texts wrapping.
    const ColumnList wanted = keyColumnsOf(grid, style, layout.widths, std::numeric_limits<double>::max());
    layout.narrowPaper = keyShare > 0 || widthOf(layout.widths, wanted) > room * 2 / 3;
    const std::vector<bool> numbers = numberColumns(grid, style);
    const QFontMetricsF metrics = pageFontMetrics(style.font);
    double keyLimit = room * 2 / 3;
    if (keyShare > 0) {
        keyLimit = room * keyShare;
    } else if (layout.narrowPaper) {
        std::vector<double> needed;
        for (int column : shown)
            if (std::find(wanted.begin(), wanted.end(), column) == wanted.end())
                needed.push_back(neededWidth(grid, column, numbers[std::size_t(column)], style.font, metrics));
        // Room for that many columns of the usual (median) width.
        double besideKeys = 0;
        if (!needed.empty()) {
            const auto middle = needed.begin() + std::ptrdiff_t(needed.size() / 2);
            std::nth_element(needed.begin(), middle, needed.end());
            besideKeys = double(std::min<std::size_t>(needed.size(), columnsBesideKeys)) * *middle + 1;
        }
        keyLimit = std::clamp(room - besideKeys, room * smallestKeyShare, keyLimit);
    }
    const ColumnList keys = keyColumnsOf(grid, style, layout.widths, keyLimit);
    const double keyRoom = keys.size() < shown.size() ? keyLimit : room;
    if (!keys.empty() && widthOf(layout.widths, keys) > keyRoom)
        layout.widths[std::size_t(keys.front())] = keyRoom;
    const double keyWidth = widthOf(layout.widths, keys);
    std::vector<ColumnList> &parts = layout.parts;
    ColumnList part = keys;
    double width = keyWidth;
    for (int column : shown) {
        if (std::find(keys.begin(), keys.end(), column) != keys.end())
            continue;
        double &columnWidth = layout.widths[std::size_t(column)];
        if (layout.narrowPaper)
            columnWidth =
                std::min(columnWidth, neededWidth(grid, column, numbers[std::size_t(column)], style.font, metrics));
        // A column wider than the room left beside the keys gets a part of
        // its own, as wide as that room.
        columnWidth = std::min(columnWidth, room - keyWidth);
        if (part.size() > keys.size() && width + columnWidth > room) {
            parts.push_back(std::move(part));
            part = keys;
            width = keyWidth;
        }
        part.push_back(column);
        width += columnWidth;
    }
    parts.push_back(std::move(part));
    return layout;
}

double printGridRows(PageDocument &document, double x, double y, const StringGridModel &grid,
                     const GridPrintStyle &style)
{
    return GridPager(document, x, grid, style).run(y);
}
