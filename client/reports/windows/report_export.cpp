/*
 * Builds the grid's export table, then swaps its numeric flags for one flag per visible grid
 * column, taken from the report's own number columns.
 */
#include "client/reports/windows/report_export.h"

#include "client/shell/grid/string_grid_model.h"

ExportTable reportExportTable(const StringGridModel &grid, const ReportTable &report) {
    ExportTable table = buildExportTable({}, grid, report.lastLeftColumn);
    table.numericColumns.clear();
    // Hidden columns are skipped, so the flags follow the exported columns in grid order. A column
    // past the report's count is written as text.
    for (int column = 0; column < grid.columns(); ++column)
        if (!grid.isHiddenColumn(column))
            table.numericColumns.push_back(column < report.columnCount() &&
                                           report.numeric[static_cast<std::size_t>(column)]);
    return table;
}
