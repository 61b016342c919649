/*
 * Builds the request for one product's shipments from one branch, and reads the reply into a table
 * with a totals row, or nothing when no rows came.
 */
#include "client/reports/core/detail_report.h"

#include "client/reports/core/reply_fields.h"
#include "client/reports/core/report_dates.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"

ReportRequest productSalesRequest(DateRange range, const std::string &branchName, const std::string &productKey) {
    return {"SO_PRODUCT", {range.from, range.to, branchName, productKey}};
}

std::optional<ReportTable> readProductSalesReply(WWWconnection &reply) {
    ReportTable table({"日期", "出貨編號", "負責員工", "單價", "數量", "金額"}, {90, 100, 100, 100, 100, 100}, 2);
    table.numbersAfterLastLeft();
    // A date of 0 ends the rows; each row is a date followed by five texts.
    for (std::int32_t date = getInt32(reply); date != 0; date = getInt32(reply)) {
        ReportRow row{shortDateText(date)};
        const auto rest = readTexts(reply, 5);
        row.insert(row.end(), rest.begin(), rest.end());
        table.addRow(std::move(row));
    }
    // The closing texts: documents, total quantity, total amount and a
    // fourth that is not shown; none when the branch or product is unknown.
    const bool closed = reply.inputPosition < reply.inputLength;
    const auto totals = closed ? readTexts(reply, 4) : std::vector<std::string>{};
    // With no rows, nothing is returned, whether or not the closing texts came.
    if (table.rowCount() == 1) return std::nullopt;
    if (!closed) throw MalformedMessage("sales rows without their totals");
    // The row count goes under the number column, and the first three closing texts fill the
    // price, quantity and amount columns in the order sent.
    table.addRow({"總數", std::to_string(table.rowCount() - 1), "", totals[0], totals[1], totals[2]});
    table.totalsRow = true;
    return table;
}
