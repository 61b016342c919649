/*
 * Builds and sends the purchase-order requests and reads the server's answers into OrderSaved.
 * Insert and Update share one body: the header, then a count, then one PItem per line; Update puts
 * the order's oid in front. Insert answers a new oid or a negative refusal, and Update answers Ok
 * or a refusal. Each refusal may be followed by the server's reason text.
 */
#include "client/documents/purchase/po_requests.h"

#include "client/shell/session/record_get.h"
#include "client/shell/session/request_exchange.h"
#include "common/protocol/protocol_codes.h"
#include "common/wire/document_forms.h"
#include "common/wire/item_line_forms.h"

namespace {

void putOrder(ClientRequest &request, const PO &header, const std::vector<DocumentLine> &lines) {
    request.putRecord(packPOHeader, header, "入貨單");
    // The count goes before the lines so the server knows how many PItem records follow. Only
    // product, price and quantity are sent for each line.
    request.putInt32(std::int32_t(lines.size()));
    for (const DocumentLine &line : lines) {
        PItem item;
        item.product = line.product;
        item.price = line.price;
        item.quantity = line.quantity;
        request.putRecord(packPItem, item, "貨品");
    }
}

// The server's reason follows a refusal; a bare refusal gets a text of ours.
QString refusalText(ServerReply &reply) {
    const QString text = reply.atEnd() ? QString() : QString::fromStdString(reply.getText());
    return text.isEmpty() ? QStringLiteral("無法儲存入貨單.") : text;
}

} // namespace

std::optional<PO> getPurchaseOrder(WWWconnection &connection, std::int32_t oid) {
    return fetchRecord(connection, "PO", oid, unpackPOHeader);
}

OrderSaved insertPurchaseOrder(WWWconnection &connection, const PO &header, const std::vector<DocumentLine> &lines) {
    ClientRequest request(Insert, "PO");
    putOrder(request, header, lines);
    ServerReply reply = exchange(connection, request);
    OrderSaved saved;
    const std::int32_t status = reply.getInt32();
    // A negative status is a refusal; 0 or more is the new oid, followed by the number text.
    if (status < 0) {
        saved.refusal = refusalText(reply);
        return saved;
    }
    saved.stored = true;
    saved.oid = status;
    saved.number = QString::fromStdString(reply.getText());
    return saved;
}

OrderSaved updatePurchaseOrder(WWWconnection &connection, std::int32_t oid, const PO &header,
                               const std::vector<DocumentLine> &lines) {
    ClientRequest request(Update, "PO");
    request.putInt32(oid);
    putOrder(request, header, lines);
    ServerReply reply = exchange(connection, request);
    OrderSaved saved;
    if (reply.getInt32() == Ok) {
        saved.stored = true;
        saved.oid = oid;
    } else {
        saved.refusal = refusalText(reply);
    }
    return saved;
}
