#include "client/shell/print/grid_printer.h"

#include "client/shell/grid/string_grid_model.h"

namespace {

class GridPager {
public:
    GridPager(PageDocument &document, double x, const StringGridModel &grid, const GridPrintStyle &style)
        : document(document), x(x), grid(grid), style(style),
          bottom(document.pageHeight() - millimetresToPixels(gridBottomMarginMillimetres)),
          cellPen(style.blackCellLines ? Qt::black : Qt::white)
    {
    }

    // Draws one row at y and returns the y below it.
    double drawRow(int row, double y)
    {
        const double height = grid.rowHeight();
        double left = x;
        for (int column = 0; column < grid.columns(); ++column) {
            const int width = printedColumnWidth(grid, column);
            if (width > 0)
                drawCell(QRectF(left, y, width, height), grid.cell(row, column), column);
            left += width;
        }
        return y + height;
    }

    double run(double y)
    {
        const bool hasHeader = grid.rows() > 1;
        bool rowsOnPage = false;
        for (int row = 0; row < grid.rows(); ++row) {
            // A row that would cross the bottom margin opens a new page, unless
            // the page holds no data row yet (nothing would be gained).
            if (rowsOnPage && y + grid.rowHeight() > bottom) {
                document.newPage();
                y = millimetresToPixels(gridFollowingPageTopMillimetres);
                if (hasHeader)
                    y = drawRow(0, y);
                rowsOnPage = false;
            }
            y = drawRow(row, y);
            rowsOnPage = row > 0 || !hasHeader;
        }
        return y;
    }

private:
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
    double bottom;
    QPen cellPen;  // one pen shared by every cell of a large grid
};

} // namespace

int printedColumnWidth(const StringGridModel &grid, int column)
{
    return grid.isHiddenKeyColumn(column) ? 0 : grid.columnWidth(column);
}

double printGridRows(PageDocument &document, double x, double y, const StringGridModel &grid,
                     const GridPrintStyle &style)
{
    return GridPager(document, x, grid, style).run(y);
}
