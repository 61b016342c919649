// The lines a document window saves and the branch it preselects, without a
// screen.
#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/document_window/document_lines.h"
#include "tests/items/line_table.h"

#include <gtest/gtest.h>

TEST(DocumentLines, EveryRowHoldingAProductIsSavedAndNumbersMustFitTheWire) {
    LineTable table(6);
    table.setRow(1, {"7", "A", "甲", "2", "1.50", ""});
    table.setRow(3, {"8", "B", "乙", "1,000.9", "3", ""});
    table.setRow(5, {"", "typed", "", "5", "", ""});
    const LineReading reading = readDocumentLines(table, {3, 4});
    EXPECT_FALSE(reading.bad);
    EXPECT_EQ(reading.lines, (std::vector<DocumentLine>{{7, 2, 1.5f}, {8, 1000, 3.0f}}))
        << "the row after the empty row is kept; a row without a product is not a line";
    EXPECT_EQ(productRows(table), (std::vector<int>{1, 3}));

    const std::vector<std::pair<QString, bool>> quantities = {
        {"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"1e10", false},
        {"-99999999999", false}, {"abc", false}, {"", true}, {"12.9", true}};
    for (const auto &[text, readable] : quantities)
        EXPECT_EQ(readLineQuantity(text).has_value(), readable) << text.toStdString();
    EXPECT_EQ(readLineQuantity("-3.9"), -3) << "decimals are cut toward zero";
    EXPECT_FALSE(readLinePrice("1e39")) << "beyond a real4";
    EXPECT_TRUE(readLinePrice("1,234.5"));

    table.setCell(3, 3, "99999999999");
    const LineReading bad = readDocumentLines(table, {3, 4});
    ASSERT_TRUE(bad.bad);
    EXPECT_EQ(bad.bad->row, 3);
    EXPECT_EQ(bad.bad->column, 3);
}

TEST(DocumentLines, RemovingALineMovesTheRowsBelowUpAndKeepsTheRowCount) {
    LineTable table(4);
    table.setRow(1, {"7", "A", "", "", "", ""});
    table.setRow(2, {"8", "B", "", "", "", ""});
    table.setRow(3, {"9", "C", "", "", "", ""});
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
    for (const Case &c : std::vector<Case>{{12, 0, 1}, {12, 3, 1}, {0, 0, 0}, {99, 0, 0}, {99, 3, 2}, {0, 2, 1}})
        EXPECT_EQ(documentBranchPosition(oids, c.own, c.listItem), c.expected) << c.own << " " << c.listItem;
    EXPECT_EQ(documentBranchPosition({}, 12, 0), -1);
}
