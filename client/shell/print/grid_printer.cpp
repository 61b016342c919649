#include "client/shell/print/grid_printer.h"

#include "client/shell/grid/string_grid_model.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/text_fit.h"
#include "client/shell/print/text_lines.h"

#include <algorithm>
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

class GridPager {
public:
    GridPager(PageDocument &document, double x, const StringGridModel &grid, const GridPrintStyle &style)
        : document(document), x(x), grid(grid), style(style),
          columns(gridColumnLayout(grid, style,
                                   document.pageWidth() - x - millimetresToPixels(gridRightMarginMillimetres))),
          numbers(numberColumns(grid, style)),
          metrics(pageFontMetrics(style.font)),
          rowCount(printedRows(grid)),
          rowHeights(printedRowHeights()),
          cellPen(style.blackCellLines ? Qt::black : Qt::white)
    {
    }

    double run(double y)
    {
        const bool hasHeader = grid.rows() > 1;
        // Pages that must be read in order carry their number: a grid split
        // into parts, or one whose rows run over more than one page. Their
        // rows leave room for it (as on pages numbered before the grid).
        bottom = pageFoot(document);
        auto pageRows = stretches(y, hasHeader);
        if (!document.pagesNumbered() && (columns.parts.size() > 1 || pageRows.size() > 1)) {
            document.numberPages();
            bottom = pageFoot(document);
            pageRows = stretches(y, hasHeader);
        }
        const double followingTop = millimetresToPixels(gridFollowingPageTopMillimetres);
        double below = y;
        bool firstPage = true;
        double top = y;
        for (const auto &[first, end] : pageRows) {
            for (const ColumnList &part : columns.parts) {
                if (!firstPage)
                    document.newPage();
                firstPage = false;
                below = hasHeader ? drawRow(0, top, part) : top;
                for (int row = first; row < end; ++row)
                    below = drawRow(row, below, part);
            }
            top = followingTop;
        }
        return below;
    }

private:
    // The lines a cell's text is printed in: a title wraps over up to three,
    // a text in a column narrowed for the paper over as many as it takes,
    // any other text keeps to one.
    QStringList linesOf(int row, int column) const
    {
        const double width = columns.widths[std::size_t(column)] - 2 * gridCellPadding;
        const int lineLimit = row == 0 ? headerLineLimit : columns.narrowed(grid, column) ? 0 : 1;
        return cellLines(grid.cell(row, column), style.font, metrics, width, lineLimit);
    }

    // Each printed row's height: the grid's, or what its longest title or
    // wrapped text needs.
    std::vector<double> printedRowHeights() const
    {
        std::vector<double> heights(std::size_t(rowCount), grid.rowHeight());
        const double lineHeight = metrics.lineSpacing();
        for (int column = 0; column < grid.columns(); ++column) {
            if (columns.widths[std::size_t(column)] == 0)
                continue;
            // Figures keep to their line; other texts wrap only in a narrowed column.
            const bool wraps = !numbers[std::size_t(column)] && columns.narrowed(grid, column);
            for (int row = 0; row < (wraps ? rowCount : std::min(rowCount, 1)); ++row) {
                const double height = double(linesOf(row, column).size()) * lineHeight + 2 * gridCellPadding;
                heights[std::size_t(row)] = std::max(heights[std::size_t(row)], height);
            }
        }
        return heights;
    }

    double heightOf(int row) const { return rowHeights[std::size_t(row)]; }

    // The rows [first, end) printed on one page of each part: as many as fit
    // below the header, at least one.
    std::vector<std::pair<int, int>> stretches(double y, bool hasHeader) const
    {
        std::vector<std::pair<int, int>> found;
        int first = hasHeader ? 1 : 0;
        double top = y;
        while (first < rowCount) {
            double at = top + (hasHeader ? heightOf(0) : 0);
            int end = first;
            while (end < rowCount && (end == first || at + heightOf(end) <= bottom)) {
                at += heightOf(end);
                ++end;
            }
            found.emplace_back(first, end);
            first = end;
            top = millimetresToPixels(gridFollowingPageTopMillimetres);
        }
        return found;
    }

    // Draws one row of the part's columns at y and returns the y below it.
    double drawRow(int row, double y, const ColumnList &part)
    {
        const double height = heightOf(row);
        double left = x;
        for (int column : part) {
            const double width = columns.widths[std::size_t(column)];
            drawCell(QRectF(left, y, width, height), row, column);
            left += width;
        }
        return y + height;
    }

    // Nothing of a cell's text leaves the cell: a title wraps, a text is cut
    // at its end (or wraps, in a narrowed column), a number is drawn smaller
    // rather than lose a digit. Texts and numbers hang from the cell's top:
    // one baseline for the whole row.
    void drawCell(const QRectF &cell, int row, int column)
    {
        document.addRect(cell, cellPen);
        const QString &text = grid.cell(row, column);
        if (text.isEmpty())
            return;
        const bool title = row == 0;
        const bool numeric = numbers[std::size_t(column)];
        const QRectF inner = cell.adjusted(gridCellPadding, gridCellPadding, -gridCellPadding, -gridCellPadding);
        if (numeric && !title) {
            const QRectF figure = inner.adjusted(gridFigurePadding - gridCellPadding, 0,
                                                 gridCellPadding - gridFigurePadding, 0);
            const FittedText number = fitToWidth(text, style.font, metrics, figure.width(), true);
            addText(figure.translated(0, number.drop), Qt::AlignRight | Qt::AlignTop, number.text, number.font);
            return;
        }
        const int flags = (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        const double lineHeight = metrics.lineSpacing();
        const QStringList lines = linesOf(row, column);
        for (qsizetype line = 0; line < lines.size(); ++line)
            addText(inner.translated(0, double(line) * lineHeight), flags, lines[line], style.font);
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
    std::vector<double> rowHeights;  // of the printed rows, the header's first
    double bottom = 0;
    QPen cellPen;  // one pen shared by every cell of a large grid
};

} // namespace

double pageFoot(const PageDocument &document, double millimetres)
{
    return document.pageHeight() - millimetresToPixels(millimetres) / document.paperScale();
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

GridColumnLayout gridColumnLayout(const StringGridModel &grid, const GridPrintStyle &style, double room)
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

    // The key columns leave a third of the room at least to the others; a
    // single key column wider than that is narrowed to it.
    const ColumnList keys = keyColumnsOf(grid, style, layout.widths, room * 2 / 3);
    const double keyRoom = keys.size() < shown.size() ? room * 2 / 3 : room;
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
