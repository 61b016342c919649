#pragma once
// What the stock take says to the server: the rows of its report, and one
// stock adjustment per product row whose difference is still to be posted.
// Both throw ConnectionLost (session_errors.h) when the connection fails.
#include "client/documents/saving/stored_document.h"
#include "client/documents/stocktakelogic/stock_take_sheet.h"
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The rows of a STOCK_TAKE reply, seven texts each, up to its end mark.
std::vector<QStringList> readStockTakeRows(WWWconnection &reply);

// An adjustment whose reply was lost: the server may have stored it.
struct AdjustmentInDoubt {
    Stock adjustment;
    StoredDocumentProbe probe;  // finds it, above the newest before the run
};

// Posts the pending differences of the sheet, in grid order, each as a copy
// of `common` (date, employee, branch) with the row's product and its
// difference as the quantity. A stored row is marked adjusted; a refused one
// keeps its values and is passed to `refused`, and the next row follows.
// While a request is out, `inFlight` holds its adjustment: when the
// connection is lost, it is the one in doubt. Returns how many were stored.
int postAdjustments(WWWconnection &connection, StockTakeSheet &sheet, const Stock &common,
                    const std::function<void(int row)> &refused, std::optional<AdjustmentInDoubt> &inFlight);

// Looks for the adjustment in doubt on the server; when it is stored (and
// not cancelled since) and the sheet is still there, the product's row
// takes it into its recorded quantity, so that only what a count (made
// before or after the loss) still differs from the server is sent again.
DoubtFinding settleAdjustment(WWWconnection &connection, StockTakeSheet *sheet, const AdjustmentInDoubt &inDoubt);
