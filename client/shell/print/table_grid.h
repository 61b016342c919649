#pragma once
// A table widget's texts as a string grid, so that the grid printer prints it
// as the window shows it: its header titles as row 0, its column widths (a
// column hidden or at most 5 pixels wide stays off paper), its row height,
// and the columns right-aligned in every row from the right end on as the
// number columns.
class QTableWidget;
class StringGridModel;

void copyTableToGrid(const QTableWidget &table, StringGridModel &grid);
