#pragma once
// The table a printed grid is exported as: the title lines, two empty rows,
// then every row of the grid, header included, without the hidden key
// column and without the blank lines a document window keeps for entry. Each column knows whether it holds numbers, decided by its place
// in the printed grid.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class StringGridModel;

struct ExportTable {
    std::vector<QStringList> rows;  // every row has columnWidths.size() cells
    std::vector<int> columnWidths;  // pixels, copied from the grid
    std::vector<bool> numericColumns;
    // Rows before the grid's header row (title lines and the two empty rows).
    int titleRows = 0;

    // The grid's rows exported, header left out.
    int dataRows() const { return int(rows.size()) - titleRows - 1; }
};

// lastLeftColumn: the printed grid's last text column; later columns hold
// numbers. -1: every column is text.
ExportTable buildExportTable(const std::array<QString, 3> &titleBlock, const StringGridModel &grid,
                             int lastLeftColumn);
