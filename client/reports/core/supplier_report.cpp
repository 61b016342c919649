/*
 * Builds the SUPPLIER request and reads its reply as rows of seven texts until an empty first
 * text. Product code and name are left-aligned; every later column is numeric.
 */
#include "client/reports/core/supplier_report.h"

#include "client/reports/core/reply_fields.h"
#include "common/protocol/wire_values.h"

ReportRequest supplierPurchasesRequest(std::int32_t supplier, DateRange range) {
    return {"SUPPLIER", {supplier, range.from, range.to}};
}

ReportTable readSupplierPurchasesReply(WWWconnection &reply) {
    ReportTable table({"貨品編號", "貨品名稱", "單價", "數量", "金額", "現存量", "建議入貨"},
                      {100, 300, 60, 60, 80, 60, 70}, 1);
    table.numbersAfterLastLeft();
    while (auto row = readTextRow(reply, 7)) table.addRow(std::move(*row));
    // The server's last row is its totals row.
    table.totalsRow = table.rowCount() > 1;
    return table;
}
