/*
 * Drives transfer lines and stock-take counts against an in-memory LineTable and checks the cells
 * they write. The transfer test follows one product from a new line through a later addition. The
 * stock-take test adds counts one at a time, then enters the same counts through enterItems and
 * expects the same sheet both ways.
 */
#include "client/documents/items/item_entry_run.h"
#include "client/documents/items/stock_take_counts.h"
#include "client/documents/items/transfer_lines.h"
#include "tests/items/line_table.h"

#include <gtest/gtest.h>

TEST(TransferLines, OneLinePerProductWhoseValueIsWrittenOnce) {
    LineTable lines(2, 5);
    ProductSummary product;
    product.oid = 9;
    product.id = "C9";
    product.name = "貨品9";
    product.price = 2.5f;
    LineFinder finder = transferLineFinder(lines);
    EXPECT_EQ(finder.find(transferLineKey(9)), 0);
    // The new line lands on row 1, and its value cell is price times starting count: 2.5 × 2 = 5.
    const int row = startTransferLine(lines, finder, product, 2);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(lines.row(1), (QStringList{"9", "C9", "2", "5", "貨品9"}));
    EXPECT_EQ(finder.find(transferLineKey(9)), 1);
    EXPECT_EQ(transferLineFinder(lines).find(transferLineKey(9)), 1) << "a finder made afresh sees the line";
    addToTransferLine(lines, 1, 999);
    // Adding 999 makes the count 1,001, shown with a thousands separator, while the value cell
    // stays at 5.
    EXPECT_EQ(lines.row(1), (QStringList{"9", "C9", "1,001", "5", "貨品9"}));
    product.oid = 10;
    EXPECT_EQ(startTransferLine(lines, finder, product, 1), 2) << "a row is appended when none is empty";
}

TEST(StockTakeCounts, CountsOnTheFirstRowWithTheBarcodeNeverOnTheTotalsRow) {
    LineTable sheet(5, 7);
    sheet.setRow(1, {"1", "甲", "A1", "貨品1", "5", "", ""});
    sheet.setRow(2, {"2", "甲", "B2", "貨品2", "0", "", ""});
    sheet.setRow(3, {"3", "甲", "A1", "貨品3", "1", "", ""});
    sheet.setRow(4, {"", "總數:", "3", "", "6", "", ""});
    StockTakeCounts counts(sheet);
    // Row 3 also holds A1, but both counts go to row 1. Its counted cell becomes 2 + 4 = 6 and its
    // last column 6 - 5 = 1.
    EXPECT_EQ(counts.addItem("A1", 2).row, 1);
    EXPECT_EQ(counts.addItem("A1", 4).row, 1);
    EXPECT_EQ(counts.addItem("B2", -1).row, 2);
    EXPECT_EQ(sheet.row(1), (QStringList{"1", "甲", "A1", "貨品1", "5", "6", "1"}));
    EXPECT_EQ(sheet.row(2), (QStringList{"2", "甲", "B2", "貨品2", "0", "-1", "-1"}));
    EXPECT_EQ(sheet.cell(3, StockTakeColumn::counted), "");
    EXPECT_EQ(counts.addItem("3", 1).outcome, ItemAdded::Unknown) << "the totals row is no product";
    EXPECT_EQ(counts.addItem("a1", 1).outcome, ItemAdded::Unknown) << "barcodes match exactly";

    // The same counts as one entry (a reader file) leave the same sheet.
    LineTable entered(5, 7);
    for (int row = 1; row <= 4; ++row) entered.setRow(row, sheet.row(row).mid(0, 5) << "" << "");
    StockTakeCounts entry(entered);
    ItemList source;
    source.items = {{"A1", 2, 1}, {"A1", 4, 2}, {"B2", -1, 3}, {"3", 1, 4}, {"a1", 1, 5}};
    const EntryReport report = enterItems(entry, source);
    // Only A1, A1 and B2 match. "3" and "a1" are unknown, so three of the five are added.
    EXPECT_EQ(report.added, 3);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(entered.row(row), sheet.row(row)) << "row " << row;
}
