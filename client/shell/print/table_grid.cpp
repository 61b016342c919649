/*
 * Copies a table widget into a string grid for printing. Header titles, or 1-based column numbers
 * where a column has no header item, go to row 0, and each table row moves down by one. Hidden
 * columns get width 0, and the grid takes the table's default row height.
 */
#include "client/shell/print/table_grid.h"

#include "client/shell/grid/string_grid_model.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

QString headerTitle(const QTableWidget &table, int column)
{
    const QTableWidgetItem *item = table.horizontalHeaderItem(column);
    return item ? item->text() : QString::number(column + 1);
}

QString cellText(const QTableWidget &table, int row, int column)
{
    const QTableWidgetItem *item = table.item(row, column);
    return item ? item->text() : QString();
}

// True only when the column has at least one item and every present item is right-aligned, so a
// column with no items counts as text and ends the scan in copyTableToGrid.
bool rightAligned(const QTableWidget &table, int column)
{
    bool any = false;
    for (int row = 0; row < table.rowCount(); ++row)
        if (const QTableWidgetItem *item = table.item(row, column)) {
            if (!(Qt::Alignment(item->textAlignment()) & Qt::AlignRight))
                return false;
            any = true;
        }
    return any;
}

} // namespace

void copyTableToGrid(const QTableWidget &table, StringGridModel &grid)
{
    const int columns = table.columnCount();
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles << headerTitle(table, column);
    grid.setHeader(titles);
    grid.setRows(table.rowCount() + 1);
    // Walks in from the right. For example, with four columns of which 2 and 3 are right-aligned,
    // lastLeft is 1; if every column is right-aligned, it is -1.
    int lastLeft = columns - 1;
    while (lastLeft >= 0 && rightAligned(table, lastLeft))
        --lastLeft;
    grid.setLastLeftColumn(lastLeft);
    for (int column = 0; column < columns; ++column) {
        const bool hidden = table.isColumnHidden(column);
        grid.setColumnWidth(column, hidden ? 0 : table.columnWidth(column));
        for (int row = 0; row < table.rowCount(); ++row)
            grid.setCell(row + 1, column, cellText(table, row, column));
    }
    grid.setRowHeight(table.verticalHeader()->defaultSectionSize());
}
