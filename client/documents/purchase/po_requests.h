#pragma once
// The purchase-order requests of the client: the order read (its lines are
// listDocumentLines of "PItem"), a new order inserted, an order changed (the list cancels through its base).
// Each throws ConnectionLost when the connection fails and UnsendableText, before
// anything is sent, when a text of the order has no Big5 form.
#include "client/documents/document_window/document_lines.h"
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// How the server answered an Insert or Update of an order.
struct OrderSaved {
    bool stored = false;
    std::int32_t oid = 0;  // a new order's oid
    QString number;        // a new order's number ("N12")
    QString refusal;       // the server's reason when not stored
};

// Get "PO": the header (without lines) when the server has the order.
std::optional<PO> getPurchaseOrder(WWWconnection &connection, std::int32_t oid);

// Insert "PO": the header (its id and oid are the server's) and the lines.
OrderSaved insertPurchaseOrder(WWWconnection &connection, const PO &header, const std::vector<DocumentLine> &lines);

// Update "PO": the order's header as read with the window's fields over it,
// and the lines that replace the stored ones.
OrderSaved updatePurchaseOrder(WWWconnection &connection, std::int32_t oid, const PO &header,
                               const std::vector<DocumentLine> &lines);
