/*
 * Builds the requests for the per-branch reports and turns each reply into a ReportTable. The
 * sales reply comes as rows of four texts, with the server's own totals row last. The stock,
 * shortage and idle-stock replies are streams of typed fields. Each record there starts with a
 * text, and an empty one ends the stream; this code sums the records into a totals row it appends
 * itself.
 */
#include "client/reports/core/branch_reports.h"

#include "client/reports/core/reply_fields.h"
#include "client/reports/core/report_dates.h"
#include "common/core/number_text.h"
#include "common/protocol/wire_values.h"

#include <string>

namespace {

std::string number(double value) { return formatNumber(value, true, -1); }

std::string countLabel(int rows) { return "總數 (" + std::to_string(rows) + ")"; }

void markNumeric(ReportTable &table, std::initializer_list<int> columns) {
    // Each column must be below the table's column count, since numeric is indexed without a
    // check.
    for (const int column : columns) table.numeric[static_cast<std::size_t>(column)] = true;
}

}  // namespace

ReportRequest branchSalesRequest(std::int32_t branch, DateRange range) {
    return {"B_SO", {branch, range.from, range.to}};
}

ReportTable readBranchSalesReply(WWWconnection &reply) {
    ReportTable table({"ID", "貨品名稱", "數量", "金額"}, {1, 500, 100, 100}, 1);
    table.numbersAfterLastLeft();
    while (auto row = readTextRow(reply, 4)) table.addRow(std::move(*row));
    // The server's last row is its totals row.
    table.totalsRow = table.rowCount() > 1;
    return table;
}

ReportRequest branchStockRequest(std::int32_t branch) { return {"B_STOCK", {branch}}; }

ReportTable readBranchStockReply(WWWconnection &reply) {
    ReportTable table({"貨品編號", "數量", "盤點", "貨品名稱", "單價", "金額"}, {100, 60, 60, 320, 80, 80}, 3);
    markNumeric(table, {1, 4, 5});
    std::int64_t totalQuantity = 0;
    double totalValue = 0;
    // An empty code ends the records; each record is read in the server's order: code, quantity,
    // name, average cost, value.
    for (std::string code = getText(reply); !code.empty(); code = getText(reply)) {
        const std::int32_t quantity = getInt32(reply);
        std::string name = getText(reply);
        // The average cost is shown as the server wrote it, not reformatted.
        std::string averageCost = getText(reply);
        const float value = getFloat(reply);
        // The count column stays blank: it is filled in on paper.
        table.addRow({std::move(code), number(quantity), "", std::move(name), std::move(averageCost), number(value)});
        // Quantities add up in 64 bits, so many 32-bit counts cannot overflow the total.
        totalQuantity += quantity;
        totalValue += value;
    }
    // Called before the totals row is added, rowCount() - 1 is the product count: 12 rows with the
    // title give 總數 (11).
    table.addRow({countLabel(table.rowCount() - 1), number(static_cast<double>(totalQuantity)), "", "", "",
                  number(totalValue)});
    table.totalsRow = true;
    return table;
}

ReportRequest branchLackRequest(std::int32_t branch) { return {"B_LACK", {branch}}; }

ReportTable readBranchLackReply(WWWconnection &reply) {
    // Every column is drawn left-aligned; the shortage is still a number.
    ReportTable table({"貨品編號", "缺數量", "入數量", "貨品名稱"}, {80, 50, 50, 520}, 4);
    markNumeric(table, {1});
    std::int64_t totalShortage = 0;
    for (std::string code = getText(reply); !code.empty(); code = getText(reply)) {
        // The shortage arrives between the code and the name.
        const std::int32_t shortage = getInt32(reply);
        std::string name = getText(reply);
        // The quantity to order is written on paper.
        table.addRow({std::move(code), number(shortage), "", std::move(name)});
        totalShortage += shortage;
    }
    table.addRow({countLabel(table.rowCount() - 1), number(static_cast<double>(totalShortage)), "", ""});
    table.totalsRow = true;
    return table;
}

ReportRequest idleStockRequest(std::int32_t branch, std::int32_t since) { return {"B_NOACTION", {branch, since}}; }

ReportTable readIdleStockReply(WWWconnection &reply) {
    ReportTable table({"貨品類別", "貨品名稱", "最近交易日", "數量", "金額"}, {150, 350, 90, 60, 80}, 2);
    table.numbersAfterLastLeft();
    std::int64_t totalQuantity = 0;
    double totalValue = 0;
    for (std::string category = getText(reply); !category.empty(); category = getText(reply)) {
        std::string name = getText(reply);
        const std::int32_t lastMovement = getInt32(reply);
        const std::int32_t quantity = getInt32(reply);
        const float value = getFloat(reply);
        // Goods that never moved at the branch come with the stamp 0: no date.
        table.addRow({std::move(category), std::move(name), lastMovement == 0 ? "" : shortDateText(lastMovement),
                      number(quantity), number(value)});
        totalQuantity += quantity;
        totalValue += value;
    }
    // Here the product count sits in the name column, without the bracketed label the other
    // reports use.
    table.addRow({"總數", std::to_string(table.rowCount() - 1), "", number(static_cast<double>(totalQuantity)),
                  number(totalValue)});
    table.totalsRow = true;
    return table;
}
