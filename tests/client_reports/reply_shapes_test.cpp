// Every reply shape of the report windows, from bytes as the server sends
// them, into the grid the window shows.
#include "client/reports/core/branch_reports.h"
#include "client/reports/core/company_reports.h"
#include "client/reports/core/detail_report.h"
#include "client/reports/core/reply_fields.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/core/supplier_report.h"
#include "common/core/zlib_stream.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/protocol_error.h"
#include "tests/client_reports/reply_bytes.h"

#include <gtest/gtest.h>

using Rows = std::vector<ReportRow>;

namespace {

// Builds the expected per-column numeric flags: count entries, true only at the listed column
// indexes.
std::vector<bool> numericColumns(std::initializer_list<int> columns, int count) {
    std::vector<bool> numeric(static_cast<std::size_t>(count), false);
    for (const int column : columns) numeric[static_cast<std::size_t>(column)] = true;
    return numeric;
}

}  // namespace

// The leading int32 here matches the branch columns plus the total: 3 for 總店, 分店 and 總數. The rows
// follow as texts, and an empty text ends them. The server's own header and totals rows are kept
// as sent.
TEST(ReplyShapes, MatrixTakesHeaderAndTotalsFromTheServer) {
    ReplyBytes sales;
    sales.int32(3)
        .texts({"ID", "貨品名稱", "總店", "分店", "總數"})
        .texts({"12", "烏龍茶", "1,200", "30", "1,230"})
        .texts({"ID", "總數 (1):", "1,200", "30", "1,230"})
        .end();
    const ReportTable table = readMatrixReply(sales.reply(), Report::salesAmount);
    EXPECT_EQ(table.rows, (Rows{{"ID", "貨品名稱", "總店", "分店", "總數"},
                                {"12", "烏龍茶", "1,200", "30", "1,230"},
                                {"ID", "總數 (1):", "1,200", "30", "1,230"}}));
    // The key column is 1 wide, the name 380, and each number column 70.
    EXPECT_EQ(table.widths, (std::vector<int>{1, 380, 70, 70, 70}));
    EXPECT_EQ(table.lastLeftColumn, 1);
    EXPECT_EQ(table.numeric, numericColumns({2, 3, 4}, 5));
    EXPECT_TRUE(table.totalsRow);
    EXPECT_TRUE(table.headerFixed());
    // In SO_A the total is at column 4, so the last branch is column 3.
    EXPECT_EQ(lastBranchColumn(table, Report::salesAmount), 3);

    // SO_Q and PO_A add stock, surplus and shortage after the total.
    ReplyBytes quantities;
    // With a count of 2 and only the header row, the table has 7 columns: the total is at 3, so
    // the last branch is at 2.
    quantities.int32(2).texts({"ID", "貨品名稱", "總店", "總數", "存量", "多出", "缺少"}).end();
    const ReportTable quantityTable = readMatrixReply(quantities.reply(), Report::salesQuantity);
    EXPECT_EQ(quantityTable.columnCount(), 7);
    EXPECT_EQ(lastBranchColumn(quantityTable, Report::salesQuantity), 2);
    EXPECT_FALSE(quantityTable.totalsRow);
}

// Without rows, the header comes from the count alone. For PO_A a count of 4 gives 9 columns: key,
// name, three branches, total, stock, surplus and shortage.
TEST(ReplyShapes, MatrixWithoutProductsKeepsOneUnfixedRow) {
    ReplyBytes reply;
    reply.int32(4).end();
    const ReportTable table = readMatrixReply(reply.reply(), Report::purchaseAmount);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.columnCount(), 9);
    EXPECT_FALSE(table.headerFixed());
    EXPECT_FALSE(table.totalsRow);
}

// Each stock row is category, name, int32 quantity and float value, ended by an empty text. The
// body is zlib-compressed and must be inflated before reading. The client adds the totals row:
// count 2, 1200−3=1197 and 15000.5−45=14955.5. Amounts with cents show two decimals, and whole
// amounts show none.
TEST(ReplyShapes, StockReplyIsInflatedThenTotalled) {
    ReplyBytes plain;
    plain.text("飲料").text("烏龍茶").int32(1200).float32(15000.5f);
    plain.text("BLANK").text("咖啡").int32(-3).float32(-45.0f);
    plain.end();
    ReplyBytes compressed;
    WWWconnection &reply = compressed.reply();
    replaceReplyBody(reply, zlibCompress(plain.bytes()));
    ASSERT_TRUE(inflateReply(reply));
    const ReportTable table = readStockValueReply(reply);
    EXPECT_EQ(table.rows, (Rows{{"貨品類別", "貨品名稱", "數量", "金額"},
                                {"飲料", "烏龍茶", "1,200", "15,000.50"},
                                {"BLANK", "咖啡", "-3", "-45"},
                                {"總數", "2", "1,197", "14,955.50"}}));
    EXPECT_TRUE(table.totalsRow);
    EXPECT_EQ(table.numeric, numericColumns({2, 3}, 4));
}

// A body that is not zlib data makes inflateReply return false and leaves the reply's length as it
// was.
TEST(ReplyShapes, ReplyThatDoesNotInflateIsLeftAlone) {
    ReplyBytes notZlib;
    WWWconnection &reply = notZlib.text("飲料").reply();
    const std::uint32_t length = reply.inputLength;
    EXPECT_FALSE(inflateReply(reply));
    EXPECT_EQ(reply.inputLength, length);
}

TEST(ReplyShapes, BranchReports) {
    ReplyBytes sales;
    // Branch sales rows, totals included, are all texts from the server, so the client adds no
    // totals row.
    sales.texts({"12", "烏龍茶", "5", "150"}).texts({"ID", "總數 (1):", "5", "150"}).end();
    const ReportTable salesTable = readBranchSalesReply(sales.reply());
    EXPECT_EQ(salesTable.rows, (Rows{{"ID", "貨品名稱", "數量", "金額"},
                                     {"12", "烏龍茶", "5", "150"},
                                     {"ID", "總數 (1):", "5", "150"}}));
    EXPECT_TRUE(salesTable.totalsRow);

    ReplyBytes stock;
    // Each stock row is code, int32 quantity, name, unit price as text and float value. The count
    // column stays blank. The totals label carries the row count, and only quantity (1500+2=1502)
    // and value are summed.
    stock.text("A001").int32(1500).text("烏龍茶").text("12.50").float32(18750.0f);
    stock.text("BLANK").int32(2).text("綠茶").text("0").float32(0.0f);
    stock.end();
    const ReportTable stockTable = readBranchStockReply(stock.reply());
    EXPECT_EQ(stockTable.rows, (Rows{{"貨品編號", "數量", "盤點", "貨品名稱", "單價", "金額"},
                                     {"A001", "1,500", "", "烏龍茶", "12.50", "18,750"},
                                     {"BLANK", "2", "", "綠茶", "0", "0"},
                                     {"總數 (2)", "1,502", "", "", "", "18,750"}}));
    EXPECT_EQ(stockTable.lastLeftColumn, 3);
    // The quantity columns are numbers, not the blank count column.
    EXPECT_EQ(stockTable.numeric, numericColumns({1, 4, 5}, 6));

    ReplyBytes lack;
    // Each lack row is code, int32 shortage and name. The 入數量 column is left blank for entry, and
    // only the shortage is totalled.
    lack.text("A001").int32(7).text("烏龍茶").end();
    const ReportTable lackTable = readBranchLackReply(lack.reply());
    EXPECT_EQ(lackTable.rows, (Rows{{"貨品編號", "缺數量", "入數量", "貨品名稱"},
                                    {"A001", "7", "", "烏龍茶"},
                                    {"總數 (1)", "7", "", ""}}));
    EXPECT_EQ(lackTable.lastLeftColumn, 4);
    EXPECT_EQ(lackTable.numeric, numericColumns({1}, 4));

    ReplyBytes idle;
    // Each idle row is category, name, int32 last-trade stamp, int32 quantity and float value. A
    // stamp of 0 shows an empty date. The totals are count 2, quantity 4+1=5 and value
    // 80+2.5=82.50.
    idle.text("飲料").text("紅茶").int32(0).int32(4).float32(80.0f);
    idle.text("飲料").text("綠茶").int32(1500000).int32(1).float32(2.5f);
    idle.end();
    const ReportTable idleTable = readIdleStockReply(idle.reply());
    EXPECT_EQ(idleTable.rows, (Rows{{"貨品類別", "貨品名稱", "最近交易日", "數量", "金額"},
                                    {"飲料", "紅茶", "", "4", "80"},  // never moved
                                    {"飲料", "綠茶", shortDateText(1500000), "1", "2.50"},
                                    {"總數", "2", "", "5", "82.50"}}));
    EXPECT_EQ(idleTable.numeric, numericColumns({3, 4}, 5));
}

// With no rows, the client-made totals rows still appear with zeros. Branch sales, whose totals
// come from the server, keeps only an unfixed header.
TEST(ReplyShapes, EmptyBranchReportsShowTheirTotalsRowWithCountZero) {
    ReplyBytes none;
    none.end();
    EXPECT_EQ(readBranchStockReply(none.reply()).rows.back(), (ReportRow{"總數 (0)", "0", "", "", "", "0"}));
    EXPECT_EQ(readBranchLackReply(none.reply()).rows.back(), (ReportRow{"總數 (0)", "0", "", ""}));
    EXPECT_EQ(readIdleStockReply(none.reply()).rows.back(), (ReportRow{"總數", "0", "", "0", "0"}));
    const ReportTable sales = readBranchSalesReply(none.reply());
    EXPECT_EQ(sales.rowCount(), 1);
    EXPECT_FALSE(sales.headerFixed());
}

// Supplier rows and their totals row come as texts, and the client only adds the header.
TEST(ReplyShapes, SupplierReport) {
    ReplyBytes reply;
    reply.texts({"A001", "烏龍茶", "10", "30", "300", "1,500", "0"})
        .texts({"總數 (1):", "1", "", "30", "300", "1,500", "0"})
        .end();
    const ReportTable table = readSupplierPurchasesReply(reply.reply());
    EXPECT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (ReportRow{"貨品編號", "貨品名稱", "單價", "數量", "金額", "現存量", "建議入貨"}));
    EXPECT_EQ(table.rows[2][0], "總數 (1):");
    EXPECT_TRUE(table.totalsRow);
    EXPECT_EQ(table.numeric, numericColumns({2, 3, 4, 5, 6}, 7));
}

TEST(ReplyShapes, ProductSalesDetail) {
    ReplyBytes reply;
    // Each sale is an int32 stamp followed by five texts. A zero stamp ends the sales, and four
    // total texts follow it; the last of them is read but not shown.
    reply.int32(1500000).texts({"SA7", "王小明", "30", "5", "150"});
    reply.int32(1600000).texts({"SA9", "", "25", "-1", "-25"});
    reply.int32(0).texts({"2", "4", "125", "0"});
    WWWconnection &received = reply.reply();
    const std::optional<ReportTable> table = readProductSalesReply(received);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows, (Rows{{"日期", "出貨編號", "負責員工", "單價", "數量", "金額"},
                                 {shortDateText(1500000), "SA7", "王小明", "30", "5", "150"},
                                 {shortDateText(1600000), "SA9", "", "25", "-1", "-25"},
                                 {"總數", "2", "", "2", "4", "125"}}));
    EXPECT_EQ(table->lastLeftColumn, 2);
    // A width above 5 keeps the date column in exports, unlike the width-1 key columns.
    EXPECT_GT(table->widths[0], 5);  // the date column is data, exported

    EXPECT_EQ(received.inputPosition, received.inputLength) << "the unshown fourth total is read too";

    // No sales: the 0 and the totals; a branch or product the server cannot
    // find: the 0 alone. Both are read to their end.
    ReplyBytes noSales;
    // Both a reply with zero totals and a bare 0 give no table. Either way every byte is consumed.
    noSales.int32(0).texts({"0", "0", "0", "0"});
    ReplyBytes nothing;
    nothing.int32(0);
    for (ReplyBytes *empty : {&noSales, &nothing}) {
        WWWconnection &emptyReply = empty->reply();
        EXPECT_FALSE(readProductSalesReply(emptyReply));
        EXPECT_EQ(emptyReply.inputPosition, emptyReply.inputLength);
    }
}

// The Refused code in the first int32 makes each of these readers throw MalformedMessage. So do a
// stock row cut short and a matrix count of 1<<30.
TEST(ReplyShapes, RefusedOrShortRepliesAreMalformed) {
    ReplyBytes refused;
    refused.int32(Refused);
    EXPECT_THROW(readBranchStockReply(refused.reply()), MalformedMessage);
    EXPECT_THROW(readMatrixReply(refused.reply(), Report::salesAmount), MalformedMessage);
    EXPECT_THROW(readProductSalesReply(refused.reply()), MalformedMessage);

    ReplyBytes cut;
    cut.text("A001").int32(3);  // name, cost and value missing
    EXPECT_THROW(readBranchStockReply(cut.reply()), MalformedMessage);

    ReplyBytes huge;
    huge.int32(1 << 30).text("ID");
    EXPECT_THROW(readMatrixReply(huge.reply(), Report::salesQuantity), MalformedMessage);
}
