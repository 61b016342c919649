/*
 * Writes a sheet to a temporary xlsx file, reads it back through readItemSheet, and checks which
 * rows become items, which are skipped, which are listed as bad, and where reading stops.
 */
#include "client/documents/items/item_sheet.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/items/temp_folder.h"

#include <gtest/gtest.h>

TEST(ItemSheet, ReadsUpToTheFirstBlankBarcodeSkipsCountsBelowOneListsBadRows) {
    TempFolder folder;
    const std::string file = (folder.path() / "items.xlsx").string();
    {
        TZelboExcel book;
        book.setCellValue(1, 1, "條碼");
        book.setCellValue(2, 1, "數量");
        // Row 2 is read. Rows 3 and 4 have counts 0 and -2 and are skipped, while 5 (text) and 6
        // (no count) are bad. Row 7 keeps its leading zeros and reads +4 as 4. The blank barcode
        // on row 8 ends reading, so row 9 is never read.
        book.setCellValue(1, 2, "4710001");
        book.setCellValue(2, 2, 3);
        book.setCellValue(1, 3, "A2");
        book.setCellValue(2, 3, 0);
        book.setCellValue(1, 4, "A3");
        book.setCellValue(2, 4, -2);
        book.setCellValue(1, 5, "A4");
        book.setCellValue(2, 5, "two");
        book.setCellValue(1, 6, "A5");
        book.setCellValue(1, 7, "0012");
        book.setCellValue(2, 7, "+4");
        book.setCellValue(1, 8, "  ");
        book.setCellValue(1, 9, "AFTER");
        book.setCellValue(2, 9, 1);
        ASSERT_TRUE(book.saveAs(file)) << book.lastError();
    }
    const TZelboExcel book(file);
    const ItemList list = readItemSheet(book);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].barcode, "4710001");
    EXPECT_EQ(list.items[0].count, 3);
    EXPECT_EQ(list.items[1].barcode, "0012");
    EXPECT_EQ(list.items[1].count, 4);
    EXPECT_EQ(list.items[1].line, 7);
    EXPECT_EQ(list.skipped, 2);
    ASSERT_EQ(list.bad.size(), 2u);
    EXPECT_EQ(list.bad[0].line, 5);
    EXPECT_EQ(list.bad[0].reason, "數量不是整數");
    EXPECT_EQ(list.bad[1].line, 6);
    EXPECT_EQ(list.bad[1].reason, "沒有數量");

    TZelboExcel empty;
    EXPECT_TRUE(readItemSheet(empty).items.empty());
}
