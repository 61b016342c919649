/*
 * Checks readProductSheet, which reads a product spreadsheet from row 2 into good rows and a list
 * of bad rows, together with the text listing the bad rows and the key a row is matched by. A row
 * holds category, code, barcode, name, two summaries and purchase cost, then one quantity column
 * per branch. The second argument is the branch count, so rows with too few or too many quantity
 * cells are bad. Each bad row gives all its reasons on one line.
 */
#include "client/shell/productlogic/product_sheet.h"
#include "client/shell/spreadsheet/zelbo_excel.h"

#include <gtest/gtest.h>

namespace {

// Fills row `row` from column 1 on; numbers are given as texts.
void putRow(TZelboExcel &book, int row, const std::vector<std::string> &cells) {
    // Columns are numbered from 1.
    for (std::size_t column = 0; column < cells.size(); ++column)
        book.setCellValue(int(column) + 1, row, cells[column]);
}

} // namespace

TEST(ProductSheet, GoodRowsAreReadWithTheirBranchStock) {
    TZelboExcel book;
    putRow(book, 1, {"類別", "編號", "條碼", "名稱", "摘要一", "摘要二", "入貨成本", "北倉", "南倉"});
    putRow(book, 2, {"文具", "A1", "4710001", "原子筆", "藍", "", "2.5", "10", "0"});
    // Thousands separators in the cost, negative quantities and spaces around numbers are all
    // accepted.
    putRow(book, 3, {"新類", "A2", "", "尺", "", "", "1,200", "-3", " 7 "});
    // A blank category means the row is neither read nor listed as bad.
    putRow(book, 4, {" ", "A3", "4710003", "不讀", "", "", "1", "1", "1"});
    const ProductSheet sheet = readProductSheet(book, 2);
    EXPECT_TRUE(sheet.bad.empty()) << badProductRowsText(sheet.bad);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0].category, "文具");
    EXPECT_EQ(sheet.rows[0].name, "原子筆");
    EXPECT_FLOAT_EQ(sheet.rows[0].purchaseCost, 2.5f);
    EXPECT_EQ(sheet.rows[0].quantities, (std::vector<std::int32_t>{10, 0}));
    EXPECT_FLOAT_EQ(sheet.rows[1].purchaseCost, 1200.0f);
    EXPECT_EQ(sheet.rows[1].quantities, (std::vector<std::int32_t>{-3, 7}));
    // Each row keeps its sheet row number, which the import messages report.
    EXPECT_EQ(sheet.rows[1].row, 3);
}

TEST(ProductSheet, EveryBadRowIsListed) {
    TZelboExcel book;
    putRow(book, 2, {"文具", "A1", "4710001", "  ", "", "", "1", "1", "1"});
    putRow(book, 3, {"文具", "A2", "4710002", "乙", "", "", "abc", "1", "1"});
    // 1.5 is not a whole quantity; the message counts branches from 1.
    putRow(book, 4, {"文具", "A3", "4710003", "丙", "", "", "1", "1.5", "1"});
    putRow(book, 5, {"文具", "A4", "4710004", "丁", "", "", "1", "1"});
    // One quantity cell too many is refused like one too few.
    putRow(book, 6, {"文具", "A5", "4710005", "戊", "", "", "1", "1", "1", "9"});
    // Both faults are listed. The barcode clash names row 2 even though row 2 is itself a bad row.
    putRow(book, 7, {"文具", "A6", "4710001", "己", "", "", "", "1", "1"});
    putRow(book, 8, {"文具", "A7", "4710008", "庚", "", "", "1", "1", "1"});
    const ProductSheet sheet = readProductSheet(book, 2);
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0].row, 8);
    EXPECT_EQ(badProductRowsText(sheet.bad),
              "第2行: 沒有名稱\n"
              "第3行: 入貨成本錯誤\n"
              "第4行: 第 1 間分店的數量錯誤\n"
              "第5行: 分店數量應有 2 欄\n"
              "第6行: 分店數量應有 2 欄\n"
              "第7行: 入貨成本錯誤, 條碼與第2行相同");
}

TEST(ProductSheet, TextsWithoutABig5FormAndAmountsOutOfRangeAreBadRows) {
    TZelboExcel book;
    // é has no Big5 form, so this text cannot be sent.
    putRow(book, 2, {"文具", "A1", "4710001", "Nescafé", "", "", "1", "1", "1"});
    putRow(book, 3, {"嘅", "A2", "4710002", "乙", "™", "铅", "1", "1", "1"});
    // 10000000 and 9999999.99 are over the cost limit, while 9999999 on row 7 is accepted.
    putRow(book, 4, {"文具", "A3", "4710003", "丙", "", "", "10000000", "1", "1"});
    putRow(book, 5, {"文具", "A4", "4710004", "丁", "", "", "9999999.99", "1", "1"});
    // 2147483647 is refused as a quantity, though it fits in an int32.
    putRow(book, 6, {"文具", "A5", "4710005", "戊", "", "", "9999999", "2147483647", "1"});
    putRow(book, 7, {"文具", "A6", "4710006", "鉛筆", "", "", "9,999,999", "-5", "5"});
    const ProductSheet sheet = readProductSheet(book, 2);
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_FLOAT_EQ(sheet.rows[0].purchaseCost, 9999999.0f);
    EXPECT_EQ(badProductRowsText(sheet.bad),
              "第2行: 「名稱」有無法傳送的字元\n"
              "第3行: 「類別」有無法傳送的字元, 「摘要一」有無法傳送的字元, 「摘要二」有無法傳送的字元\n"
              "第4行: 入貨成本 數量或金額超出範圍.\n"
              "第5行: 入貨成本 數量或金額超出範圍.\n"
              "第6行: 分店數量 數量或金額超出範圍.");
}

// A second import finds a row's stored product by barcode, else by code
// among products without a barcode, else by name among those: rows that
// would find the same product are refused.
TEST(ProductSheet, RowsThatASecondImportWouldTakeForOneAnotherAreBadRows) {
    TZelboExcel book;
    // Rows 2, 3, 6 and 8 are kept. Row 3 has a barcode, so it is keyed by that and does not clash
    // with row 2's code.
    putRow(book, 2, {"文具", "A1", "", "筆", "", "", "1", "1"});
    putRow(book, 3, {"文具", "A1", "4710003", "筆", "", "", "1", "1"});
    putRow(book, 4, {"文具", "A1", "", "尺", "", "", "1", "1"});
    // Row 5 is refused for row 2's name though row 2 is keyed by code, and row 7 for row 6's name
    // though it has a code of its own: among rows without a barcode a shared name is refused,
    // whichever key each row gets.
    putRow(book, 5, {"文具", "", "", "筆", "", "", "1", "1"});
    putRow(book, 6, {"文具", "", "", "擦膠", "", "", "1", "1"});
    putRow(book, 7, {"文具", "B7", "", "擦膠", "", "", "1", "1"});
    putRow(book, 8, {"文具", "B8", "4710008", "擦膠", "", "", "1", "1"});
    const ProductSheet sheet = readProductSheet(book, 1);
    EXPECT_EQ(badProductRowsText(sheet.bad),
              "第4行: 編號與第2行相同\n"
              "第5行: 名稱與第2行相同\n"
              "第7行: 名稱與第6行相同");
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(productRowKey(sheet.rows[0]).by, ProductRowKey::By::code);
    EXPECT_EQ(productRowKey(sheet.rows[1]).by, ProductRowKey::By::barcode);
    EXPECT_EQ(productRowKey(sheet.rows[2]).by, ProductRowKey::By::name);
}

// Cells of blanks only are empty, whatever the blanks: the full-width space
// Chinese input methods type, and the no-break space of sheets copied from
// web pages (which has no Big5 form to send). A barcode of blanks is no
// barcode, and a name of blanks no name.
TEST(ProductSheet, CellsOfBlanksOnlyAreEmpty) {
    TZelboExcel book;
    putRow(book, 2, {"文具", "A1", "\u3000", "筆", "", "", "1", "1"});
    putRow(book, 3, {"文具", "A2", " \u00A0", "尺", "", "", "1", "1"});
    putRow(book, 4, {"文具", "A3", "4710004", "\u3000", "", "", "1", "1"});
    // Blanks are trimmed from both ends of every text, leaving 文具, A5, 4710005 and 擦膠.
    putRow(book, 5, {"\u3000文具\u3000", "\u3000A5", "4710005\u3000", "擦膠\u00A0", "", "", "1", "1"});
    const ProductSheet sheet = readProductSheet(book, 1);
    EXPECT_EQ(badProductRowsText(sheet.bad), "第4行: 沒有名稱");
    ASSERT_EQ(sheet.rows.size(), 3u);
    for (const ProductSheetRow &row : sheet.rows) {
        SCOPED_TRACE("row " + std::to_string(row.row));
        // Rows 2 and 3 have barcodes of blanks only, so they are keyed by code; only row 5 keeps a
        // barcode.
        EXPECT_EQ(productRowKey(row).by, row.row == 5 ? ProductRowKey::By::barcode : ProductRowKey::By::code);
    }
    const ProductSheetRow &last = sheet.rows[2];
    EXPECT_EQ(last.category + "|" + last.id + "|" + last.barcode + "|" + last.name, "文具|A5|4710005|擦膠");
}
