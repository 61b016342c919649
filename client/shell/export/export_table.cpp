#include "client/shell/export/export_table.h"

#include "client/shell/grid/string_grid_model.h"

ExportTable buildExportTable(const std::array<QString, 3> &titleBlock, const StringGridModel &grid,
                             int lastLeftColumn)
{
    ExportTable table;
    std::vector<int> kept;
    for (int column = 0; column < grid.columns(); ++column) {
        if (grid.isHiddenColumn(column))
            continue;
        kept.push_back(column);
        table.columnWidths.push_back(grid.columnWidth(column));
        table.numericColumns.push_back(lastLeftColumn != -1 && column > lastLeftColumn);
    }
    const auto emptyRow = [&] { return QStringList(qsizetype(kept.size())); };

    for (const QString &line : titleBlock) {
        if (line.isEmpty())
            continue;
        QStringList row = emptyRow();
        if (!row.isEmpty())
            row[0] = line;
        table.rows.push_back(row);
    }
    if (!table.rows.empty()) {
        table.rows.push_back(emptyRow());
        table.rows.push_back(emptyRow());
    }
    table.titleRows = int(table.rows.size());

    table.rows.reserve(table.rows.size() + std::size_t(grid.rows()));
    for (int row = 0; row < grid.rows(); ++row) {
        QStringList cells;
        cells.reserve(qsizetype(kept.size()));
        for (int column : kept)
            cells.append(grid.cell(row, column));
        table.rows.push_back(cells);
    }
    return table;
}
