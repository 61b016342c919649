/*
 * Reads the rows of a stock take reply and posts the sheet's pending differences one insert at a
 * time, each under its own save mark. postAdjustments keeps inFlight set only while a request
 * could have been stored without an answer, so the caller knows which adjustment to look for.
 */
#include "client/documents/stocktakelogic/stock_take_requests.h"

#include "client/shell/grid/string_grid_model.h"
#include "client/shell/session/client_request.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/save_marks.h"
#include "client/shell/session/session_errors.h"
#include "common/core/number_text.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/wire/document_forms.h"

std::vector<QStringList> readStockTakeRows(WWWconnection &reply) {
    std::vector<QStringList> rows;
    // An empty oid text ends the reply; each row is its oid followed by one text per column up to
    // the difference column.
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
    int stored = 0;
    for (const int row : pending) {
        Stock adjustment = common;
        adjustment.product = sheet.grid.cell(row, StockTakeColumn::oid).toInt();
        try {
            // A difference that is not an integer is refused without any request.
            adjustment.quantity = parseIntText(sheet.grid.cell(row, StockTakeColumn::difference).toStdString());
        } catch (const NumberConversionError &) {
            refused(row);
            continue;
        }
        ClientRequest request(Insert, "Stock");
        request.putRecord(packStock, adjustment, "庫存調整");
        const ArmedSaveMark armed(connection);
        // Set before the exchange, so that it already names this adjustment if the connection
        // fails during the exchange.
        inFlight = AdjustmentInDoubt{adjustment, armed.mark()};
        std::int32_t status = Refused;
        try {
            status = exchange(connection, request).getInt32();
        } catch (const ConnectionLost &) {
            // No answer to the mark means the server never took this insert, so there is nothing
            // to look for; the rethrow stops the run, leaving this row and the rows after it
            // pending.
            if (!armed.reachedServer()) inFlight.reset();
            throw;
        }
        inFlight.reset();
        // A negative status is a refusal: the row keeps its values and stays pending.
        if (status >= 0) {
            sheet.markAdjusted(row);
            ++stored;
        } else {
            refused(row);
        }
    }
    return stored;
}
