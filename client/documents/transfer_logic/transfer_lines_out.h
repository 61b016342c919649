#pragma once
// The lines a transfer sends: every grid row that holds a product, in grid
// order; empty rows between them are skipped, never the rows after them.
// Each line must move at least one unit.
#include "client/documents/items/item_line_table.h"
#include "common/records/document_records.h"

#include <QString>

#include <vector>

struct TransferLinesOut {
    std::vector<ShItem> lines;
    std::vector<int> rows;  // the grid row of each line
    QString problem;        // why the transfer cannot be sent; empty when it can
};

// The quantity is column 2 read as a number and cut toward zero.
TransferLinesOut collectTransferLines(const ItemLineTable &grid);
