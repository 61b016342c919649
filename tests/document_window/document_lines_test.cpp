// The lines a document window saves and the branch it preselects, without a
// screen.
#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/document_window/document_lines.h"
#include "tests/items/line_table.h"

#include <gtest/gtest.h>

TEST(DocumentLines, EveryRowHoldingAProductIsSavedAndNumbersMustFitTheWire) {
    // Row 0 holds the headings. The columns are ID, code, name, quantity, price and amount.
    LineTable table(6);
    table.setRow(0, {"ID", "貨品編號", "項目名稱", "數量", "單價", "金額"});
    table.setRow(1, {"7", "A", "甲", "2", "1.50", ""});
    table.setRow(3, {"8", "B", "乙", "1,000", "3", ""});
    table.setRow(5, {"", "typed", "", "5", "", ""});
    // {3, 4} are the number columns, quantity and price. Row 5 has a code but no ID, so it is no
    // line, and row 3's "1,000" reads as 1000.
    const LineReading reading = readDocumentLines(table, {3, 4});
    EXPECT_FALSE(reading.bad);
    EXPECT_EQ(reading.lines, (std::vector<DocumentLine>{{7, 2, 1.5f}, {8, 1000, 3.0f}}))
        << "the row after the empty row is kept; a row without a product is not a line";
    EXPECT_EQ(productRows(table), (std::vector<int>{1, 3}));

    EXPECT_FALSE(readLinePrice("1e39")) << "beyond a real4";
    EXPECT_FALSE(readLinePrice("1e3")) << "shown as typed, it would be stored as another number";
    EXPECT_TRUE(readLinePrice("1,234.5"));

    const std::vector<std::pair<QString, QString>> refused = {
        {"1.5", "數量 '1.5' 不是有效的數字."}, {"1e3", "數量 '1e3' 不是有效的數字."}, {"", "數量不能空白."}};
    // Each refused text in row 3's quantity must be reported at row 3, column 3, with its own
    // message.
    for (const auto &[text, message] : refused) {
        table.setCell(3, 3, text);
        const LineReading bad = readDocumentLines(table, {3, 4});
        ASSERT_TRUE(bad.bad) << text.toStdString();
        EXPECT_EQ(bad.bad->row, 3);
        EXPECT_EQ(bad.bad->column, 3);
        EXPECT_EQ(bad.bad->message, message);
    }
    table.setCell(3, 3, "-3");
    EXPECT_FALSE(readDocumentLines(table, {3, 4}).bad) << "a return is a negative line";
    // With the last field set to true, "-3" is refused, although the same text passed as a line
    // just above.
    EXPECT_EQ(lineCellProblem({3, -1, true}, 3, "數量", "-3"), QString("數量必須大於 0."))
        << "a transfer moves at least one unit";
}

TEST(DocumentLines, ACodeThatDoesNotNameItsProductIsFound) {
    LineTable table(5);
    table.setRow(1, {"7", "A", "甲", "2", "", ""});
    table.setRow(2, {"8", "B", "乙", "1", "", ""});
    RetypedCodes retyped;
    // Rows 1 and 2 hold an ID with its matching code, so nothing is reported yet.
    EXPECT_FALSE(firstUnmatchedCode(table, retyped));

    table.setCell(4, 1, "C");
    EXPECT_EQ(firstUnmatchedCode(table, retyped), 4) << "typed and never looked up";
    table.setCell(4, 1, "");

    // Row 2 is recorded as typed B and then X, so its cell no longer holds the product's code and
    // row 2 is reported. Typing B back clears that.
    retyped.typed(2, "B");
    table.setCell(2, 1, "X");
    retyped.typed(2, "X");
    EXPECT_EQ(firstUnmatchedCode(table, retyped), 2) << "typed over without looking it up again";
    table.setCell(2, 1, "B");
    EXPECT_FALSE(firstUnmatchedCode(table, retyped)) << "typed back to the product's own code";

    table.setCell(2, 1, "X");
    // Removing row 1 pulls row 2's X up to row 1. rowRemoved shifts the record to match, and
    // lookedUp clears it.
    removeLineRow(table, 1, 6);
    retyped.rowRemoved(1);
    EXPECT_EQ(firstUnmatchedCode(table, retyped), 1) << "the entry moves up with its row";
    retyped.lookedUp(1);
    EXPECT_FALSE(firstUnmatchedCode(table, retyped));
}

TEST(DocumentLines, RemovingALineMovesTheRowsBelowUpAndKeepsTheRowCount) {
    LineTable table(4);
    table.setRow(1, {"7", "A", "", "", "", ""});
    table.setRow(2, {"8", "B", "", "", "", ""});
    table.setRow(3, {"9", "C", "", "", "", ""});
    // Removal pulls rows 2 and 3 up by one and blanks the last row, so the count stays at 4.
    removeLineRow(table, 1, 6);
    EXPECT_EQ(table.rows(), 4);
    EXPECT_EQ(table.cell(1, 1), "B");
    EXPECT_EQ(table.cell(2, 1), "C");
    EXPECT_EQ(table.cell(3, 0), "");
}

TEST(BranchBoxes, ANewDocumentIsForTheOwnBranchOrTheBranchTheListShows) {
    const std::vector<std::int32_t> oids = {11, 12, 13};
    struct Case {
        std::int32_t own;
        int listItem;
        int expected;
    };
    // With oids 11, 12 and 13, own branch 12 is found at position 1 whatever the list item. An own
    // branch not among the oids (0 or 99) falls back to the list item: item 3 gives 2, item 2
    // gives 1, and item 0 gives 0.
    for (const Case &c : std::vector<Case>{{12, 0, 1}, {12, 3, 1}, {0, 0, 0}, {99, 0, 0}, {99, 3, 2}, {0, 2, 1}})
        EXPECT_EQ(documentBranchPosition(oids, c.own, c.listItem), c.expected) << c.own << " " << c.listItem;
    // No branches means no position, so the result is -1.
    EXPECT_EQ(documentBranchPosition({}, 12, 0), -1);
}
