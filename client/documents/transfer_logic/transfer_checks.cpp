#include "client/documents/transfer_logic/transfer_checks.h"

#include "client/documents/document_window/document_lines.h"

// Tests in order and returns the first that applies: a locked receiving box passes unchecked, the
// same branch stops, no receiving branch moves the focus there, and otherwise the entry passes and
// locks the box.
BranchCheck checkBranches(const BranchBoxes &boxes) {
    if (!boxes.toFree) return {};
    if (boxes.sameBranch()) return {sameBranchMessage};
    if (boxes.to < 0) return {chooseReceivingMessage, true};
    return {{}, false, true};
}

BranchCheck checkBranchesForItems(const BranchBoxes &boxes) {
    // Checked before toFree, so the same branch stops item entry even when the receiving box is
    // locked.
    if (boxes.sameBranch()) return {sameBranchMessage};
    return checkBranches(boxes);
}

std::optional<QString> transferHeaderProblem(int lineRows, const BranchBoxes &boxes) {
    if (lineRows <= 0) return noLinesMessage;
    if (boxes.from < 0) return QStringLiteral("未選擇由分行.");
    if (boxes.to < 0) return QStringLiteral("未選擇調至分行.");
    if (boxes.sameBranch()) return sameBranchMessage;
    return std::nullopt;
}

std::optional<LineProblem> lineMovingNothing(const ItemLineTable &lines, int quantityColumn, int nameColumn) {
    for (const int row : productRows(lines)) {
        // A cell that does not read as a number gives no value and is skipped here.
        const std::optional<std::int32_t> quantity = readLineQuantity(lines.cell(row, quantityColumn));
        if (quantity && *quantity <= 0)
            return LineProblem{row, "貨品 '" + lines.cell(row, nameColumn) + "' 的數量必須大於 0."};
    }
    return std::nullopt;
}
