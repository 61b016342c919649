/*
 * Builds the requests for the company-wide reports and reads their replies into ReportTables. A
 * matrix reply starts with a count, and the width of each following text row comes from that count
 * and the report kind. The stock value reply is a stream of typed records that this code totals
 * itself.
 */
#include "client/reports/core/company_reports.h"

#include "client/reports/core/reply_fields.h"
#include "common/core/number_text.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"

#include <cstdint>
#include <string>

namespace {

const char *matrixName(Report report) {
    switch (report) {
    case Report::salesAmount: return "SO_A";
    case Report::salesQuantity: return "SO_Q";
    // Any report other than the two sales matrices asks for the receipts matrix.
    default: return "PO_A";
    }
}

// Total, stock, surplus and shortage follow the branches, or the total alone.
int columnsAfterBranches(Report report) { return report == Report::salesAmount ? 1 : 4; }

}  // namespace

ReportRequest matrixRequest(Report report, DateRange range) {
    return {matrixName(report), {range.from, range.to}};
}

ReportTable readMatrixReply(WWWconnection &reply, Report report) {
    // n is the number of branches plus one.
    const std::int32_t n = getInt32(reply);
    // The count is checked against the reply's length before it sizes anything, so a bad value
    // cannot make a huge table.
    if (n < 1 || static_cast<std::uint32_t>(n) > reply.inputLength)
        throw MalformedMessage("matrix report with a bad column count");
    // With 3 branches n is 4: SO_A gives 4 + 1 + 1 = 6 columns (ID, name, three branches, total)
    // and SO_Q gives 9.
    const int columns = n + 1 + columnsAfterBranches(report);
    ReportTable table = ReportTable::blank(columns, 1);
    table.widths[0] = 1;
    table.widths[1] = 380;
    // Wide enough for "1,234,567".
    for (int c = 2; c < columns; ++c) table.widths[static_cast<std::size_t>(c)] = 70;
    table.numbersAfterLastLeft();

    // The server's first row holds the column titles with the branch names.
    if (auto header = readTextRow(reply, static_cast<std::size_t>(columns))) {
        table.rows[0] = std::move(*header);
        while (auto row = readTextRow(reply, static_cast<std::size_t>(columns))) table.addRow(std::move(*row));
    }
    table.totalsRow = table.rowCount() > 1;
    return table;
}

int lastBranchColumn(const ReportTable &matrix, Report report) {
    // For the 6-column SO_A example this is 6 - 1 - 1 = 4, so the branches are columns 2 to 4.
    return matrix.columnCount() - 1 - columnsAfterBranches(report);
}

ReportRequest stockValueRequest() { return {"STOCK", {}}; }

ReportTable readStockValueReply(WWWconnection &reply) {
    ReportTable table({"貨品類別", "貨品名稱", "數量", "金額"}, {150, 400, 60, 90}, 1);
    table.numbersAfterLastLeft();
    std::int64_t totalQuantity = 0;
    double totalValue = 0;
    for (std::string category = getText(reply); !category.empty(); category = getText(reply)) {
        std::string name = getText(reply);
        const std::int32_t quantity = getInt32(reply);
        const float value = getFloat(reply);
        table.addRow({std::move(category), std::move(name), formatNumber(quantity, true, -1),
                      formatNumber(value, true, -1)});
        totalQuantity += quantity;
        totalValue += value;
    }
    // Before the totals row is added, rowCount() - 1 is the number of product rows.
    table.addRow({"總數", std::to_string(table.rowCount() - 1), formatNumber(static_cast<double>(totalQuantity), true, -1),
                  formatNumber(totalValue, true, -1)});
    table.totalsRow = true;
    return table;
}
