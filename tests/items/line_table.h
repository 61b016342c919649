/*
 * Keeps the grid as one QStringList per row, every row of the same width, and answers the
 * ItemLineTable calls over it; setRow and row let tests fill and read whole rows.
 */
#pragma once
// An in-memory line grid for the merge tests, row 0 the header.
#include "client/documents/items/item_line_table.h"

#include <QStringList>
#include <vector>

class LineTable : public ItemLineTable {
public:
    explicit LineTable(int rows, int columns = 6) : columns(columns), cells(rows, QStringList(columns, QString())) {}

    int rows() const override { return int(cells.size()); }
    QString cell(int row, int column) const override { return cells.at(row).at(column); }
    void setCell(int row, int column, const QString &text) override { cells.at(row)[column] = text; }
    // A new row has the table's width, and its index is returned.
    int appendEmptyRow() override {
        cells.push_back(QStringList(columns, QString()));
        return rows() - 1;
    }
    void setRow(int row, const QStringList &texts) { cells.at(row) = texts; }
    QStringList row(int row) const { return cells.at(row); }

private:
    int columns;
    std::vector<QStringList> cells;
};
