#pragma once
// The requests of the sales-order windows. A sales order carries quantities
// only: the server values each line at the product's average cost when it
// posts the order, and refuses an order short of stock with a text that
// names the product. Each function throws ConnectionLost when the connection
// fails or the reply is short, and UnsendableText (nothing sent) when a text
// of the order has no Big5 form.
#include "common/core/date_time.h"
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the server answered a new sales order.
struct SalesOrderStored {
    std::int32_t oid = 0;
    dbDateTime transDate = unsetDate;  // the server's time of the order
    std::string number;                // the branch's prefix and the order's number
};

struct SalesOrderReply {
    std::optional<SalesOrderStored> stored;
    std::string refusal;  // the server's text when it refused
};

// Insert "SO": the header (its remark, date, customer, employee and branch),
// then the lines (product and quantity).
SalesOrderReply insertSalesOrder(WWWconnection &connection, const SO &header, const std::vector<SItem> &lines);

// Get "SO": the header, with the server's present time standing in the
// reply's status; nothing when refused.
std::optional<SO> getSalesOrder(WWWconnection &connection, std::int32_t oid);

// Update "SO" with the header and every line; nothing when stored, else the
// server's text.
std::optional<std::string> updateSalesOrder(WWWconnection &connection, std::int32_t oid, const SO &header,
                                            const std::vector<SItem> &lines);
