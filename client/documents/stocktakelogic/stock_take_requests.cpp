#include "client/documents/stocktakelogic/stock_take_requests.h"

#include "client/documents/saving/document_probes.h"
#include "client/shell/grid/string_grid_model.h"
#include "client/shell/session/client_request.h"
#include "client/shell/session/request_exchange.h"
#include "common/core/number_text.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/wire/document_forms.h"

#include <algorithm>

std::vector<QStringList> readStockTakeRows(WWWconnection &reply) {
    std::vector<QStringList> rows;
    for (std::string oid = getText(reply); !oid.empty(); oid = getText(reply)) {
        QStringList row{QString::fromStdString(oid)};
        for (int column = 1; column <= StockTakeColumn::difference; ++column)
            row << QString::fromStdString(getText(reply));
        rows.push_back(row);
    }
    return rows;
}

int postAdjustments(WWWconnection &connection, StockTakeSheet &sheet, const Stock &common,
                    const std::function<void(int row)> &refused, std::optional<AdjustmentInDoubt> &inFlight) {
    const std::vector<int> pending = sheet.rowsToAdjust();
    if (pending.empty()) return 0;
    // Oids only grow: whatever this run stores lies above the newest
    // adjustment of the branch at this time before it began.
    std::int32_t newestBefore = newestCandidate(connection, adjustmentProbe(common));
    int stored = 0;
    for (const int row : pending) {
        Stock adjustment = common;
        adjustment.product = sheet.grid.cell(row, StockTakeColumn::oid).toInt();
        try {
            adjustment.quantity = parseIntText(sheet.grid.cell(row, StockTakeColumn::difference).toStdString());
        } catch (const NumberConversionError &) {
            refused(row);
            continue;
        }
        inFlight = AdjustmentInDoubt{adjustment, adjustmentProbe(adjustment)};
        inFlight->probe.newestBefore = newestBefore;
        ClientRequest request(Insert, "Stock");
        request.putRecord(packStock, adjustment, "庫存調整");
        const std::int32_t status = exchange(connection, request).getInt32();
        inFlight.reset();
        if (status >= 0) {
            sheet.markAdjusted(row);
            newestBefore = std::max(newestBefore, status);
            ++stored;
        } else {
            refused(row);
        }
    }
    return stored;
}

DoubtFinding settleAdjustment(WWWconnection &connection, StockTakeSheet *sheet, const AdjustmentInDoubt &inDoubt) {
    const DoubtFinding finding = findStoredDocument(connection, inDoubt.probe).finding;
    if (finding.kind == DoubtFinding::Kind::stored && sheet)
        sheet->takeStoredAdjustment(inDoubt.adjustment.product, inDoubt.adjustment.quantity);
    return finding;
}
