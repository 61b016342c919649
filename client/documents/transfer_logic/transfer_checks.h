#pragma once
// The checks of the transfer window that need no screen: the two branch
// boxes before lines are entered, and the window's contents before it saves.
#include "client/documents/items/item_line_table.h"

#include <QString>

#include <optional>

// The positions selected in the sending (`from`) and receiving (`to`) boxes,
// -1 when nothing is selected, and whether the receiving box is still free.
struct BranchBoxes {
    int from = -1;
    int to = -1;
    bool toFree = true;

    bool sameBranch() const { return from >= 0 && from == to; }
};

struct BranchCheck {
    QString message;       // empty: the entry goes on
    bool focusTo = false;  // the receiving box takes the focus
    bool lockTo = false;   // the receiving branch is fixed from now on

    bool stops() const { return !message.isEmpty(); }
};

inline const QString sameBranchMessage = QStringLiteral("分行不能相同.");
inline const QString chooseReceivingMessage = QStringLiteral("請先選擇調至倉庫");
inline const QString noLinesMessage = QStringLiteral("請先輸入貨品.");

// Before a line is entered by code: while the receiving box is free it must
// hold another branch than the sending one, and then it is locked.
BranchCheck checkBranches(const BranchBoxes &boxes);

// Before the barcode box, the reader or a sheet: the same branch on both
// sides stops them whatever the state of the receiving box, then as
// checkBranches.
BranchCheck checkBranchesForItems(const BranchBoxes &boxes);

// The first of the save checks that fails, before the lines are read:
// no line row, no sending branch, no receiving branch, the same branch twice.
std::optional<QString> transferHeaderProblem(int lineRows, const BranchBoxes &boxes);

// Every line must move at least one unit: the message for the first product
// row whose quantity reads as 0 or less (quantities cut toward zero, an
// empty cell read as 0), and that row. Cells that hold no number are left to
// the line reading.
struct LineProblem {
    int row = 0;
    QString message;
};
std::optional<LineProblem> lineMovingNothing(const ItemLineTable &lines, int quantityColumn, int nameColumn);
