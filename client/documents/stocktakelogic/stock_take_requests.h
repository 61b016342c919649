#pragma once
// What the stock take says to the server: the rows of its report, and one
// stock adjustment per product row whose difference is still to be posted.
// Both throw ConnectionLost (session_errors.h) when the connection fails.
#include "client/documents/stocktakelogic/stock_take_sheet.h"
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rows of a STOCK_TAKE reply, seven texts each, up to its end mark.
std::vector<QStringList> readStockTakeRows(WWWconnection &reply);

// An adjustment whose reply was lost: the server may have stored it, and
// says so when asked by its mark (save_marks.h).
struct AdjustmentInDoubt {
    Stock adjustment;
    std::string mark;
};

// Posts the pending differences of the sheet, in grid order, each as a copy
// of `common` (date, employee, branch) with the row's product and its
// difference as the quantity. A stored row is marked adjusted; a refused one
// keeps its values and is passed to `refused`, and the next row follows.
// Each adjustment carries a mark of its own. While a request is out,
// `inFlight` holds its adjustment: when the connection is lost after the
// server took its mark, it is the one in doubt (none when the mark got no
// answer: that adjustment never went out). Returns how many were stored.
int postAdjustments(WWWconnection &connection, StockTakeSheet &sheet, const Stock &common,
                    const std::function<void(int row)> &refused, std::optional<AdjustmentInDoubt> &inFlight);
