#include "client/shell/print/grid_printer.h"

#include "client/shell/grid/string_grid_model.h"

#include <algorithm>
#include <utility>

namespace {

using ColumnList = std::vector<int>;

int widthOf(const StringGridModel &grid, const ColumnList &columns)
{
    int width = 0;
    for (int column : columns)
        width += printedColumnWidth(grid, column);
    return width;
}

// The shown columns among the first `count`, fewer when they would leave
// less than a third of the room to the other columns.
ColumnList keyColumnsOf(const StringGridModel &grid, const GridPrintStyle &style, double room)
{
    int count = style.keyColumns;
    if (count < 0) {
        const bool textAndNumbers = style.lastLeftColumn >= 0 && style.lastLeftColumn < grid.columns() - 1;
        count = textAndNumbers ? style.lastLeftColumn + 1 : 3;
    }
    ColumnList keys;
    for (int column = 0; column < std::min(count, grid.columns()); ++column)
        if (printedColumnWidth(grid, column) > 0)
            keys.push_back(column);
    while (!keys.empty() && widthOf(grid, keys) > room * 2 / 3)
        keys.pop_back();
    return keys;
}

class GridPager {
public:
    GridPager(PageDocument &document, double x, const StringGridModel &grid, const GridPrintStyle &style)
        : document(document), x(x), grid(grid), style(style),
          parts(gridColumnParts(grid, style,
                                document.pageWidth() - x - millimetresToPixels(gridRightMarginMillimetres))),
          bottom(document.pageHeight() - millimetresToPixels(parts.size() > 1 ? pageNumberRoomMillimetres
                                                                               : gridBottomMarginMillimetres)),
          cellPen(style.blackCellLines ? Qt::black : Qt::white)
    {
    }

    double run(double y)
    {
        if (parts.size() > 1)
            document.numberPages();
        const bool hasHeader = grid.rows() > 1;
        const double followingTop = millimetresToPixels(gridFollowingPageTopMillimetres);
        double below = y;
        bool firstPage = true;
        double top = y;
        for (const auto &[first, end] : stretches(y, hasHeader)) {
            for (const ColumnList &part : parts) {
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
    // The rows [first, end) printed on one page of each part: as many as fit
    // below the header, at least one.
    std::vector<std::pair<int, int>> stretches(double y, bool hasHeader) const
    {
        std::vector<std::pair<int, int>> found;
        const double height = grid.rowHeight();
        int first = hasHeader ? 1 : 0;
        double top = y;
        while (first < grid.rows()) {
            double at = top + (hasHeader ? height : 0);
            int end = first;
            while (end < grid.rows() && (end == first || at + height <= bottom)) {
                at += height;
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
        const double height = grid.rowHeight();
        double left = x;
        for (int column : part) {
            const int width = printedColumnWidth(grid, column);
            drawCell(QRectF(left, y, width, height), grid.cell(row, column), column);
            left += width;
        }
        return y + height;
    }

    void drawCell(const QRectF &cell, const QString &text, int column)
    {
        document.addRect(cell, cellPen);
        if (text.isEmpty())
            return;
        const bool numeric = style.lastLeftColumn >= 0 && column > style.lastLeftColumn;
        const QRectF inner = cell.adjusted(gridCellPadding, gridCellPadding, -gridCellPadding, -gridCellPadding);
        const int flags = numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop;
        TextOp op;
        op.box = inner;
        op.flags = flags;
        op.text = text;
        op.font = style.font;
        document.add(std::move(op));
    }

    PageDocument &document;
    double x;
    const StringGridModel &grid;
    const GridPrintStyle &style;
    std::vector<ColumnList> parts;
    double bottom;
    QPen cellPen;  // one pen shared by every cell of a large grid
};

} // namespace

int printedColumnWidth(const StringGridModel &grid, int column)
{
    return grid.isHiddenColumn(column) ? 0 : grid.columnWidth(column);
}

std::vector<std::vector<int>> gridColumnParts(const StringGridModel &grid, const GridPrintStyle &style, double room)
{
    ColumnList shown;
    for (int column = 0; column < grid.columns(); ++column)
        if (printedColumnWidth(grid, column) > 0)
            shown.push_back(column);
    if (widthOf(grid, shown) <= room)
        return {shown};

    const ColumnList keys = keyColumnsOf(grid, style, room);
    const int keyWidth = widthOf(grid, keys);
    std::vector<ColumnList> parts;
    ColumnList part = keys;
    int width = keyWidth;
    for (int column : shown) {
        if (std::find(keys.begin(), keys.end(), column) != keys.end())
            continue;
        const int columnWidth = printedColumnWidth(grid, column);
        // A column wider than the room left beside the keys gets a part of its own.
        if (part.size() > keys.size() && width + columnWidth > room) {
            parts.push_back(std::move(part));
            part = keys;
            width = keyWidth;
        }
        part.push_back(column);
        width += columnWidth;
    }
    parts.push_back(std::move(part));
    return parts;
}

double printGridRows(PageDocument &document, double x, double y, const StringGridModel &grid,
                     const GridPrintStyle &style)
{
    return GridPager(document, x, grid, style).run(y);
}
