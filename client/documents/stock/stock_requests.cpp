/*
 * Sends one adjustment as an Insert and turns the reply into an AdjustmentSaved: the oid first,
 * then, when stored() is false, the server's reason or a default refusal.
 */
#include "client/documents/stock/stock_requests.h"

#include "client/shell/session/request_exchange.h"
#include "common/wire/document_forms.h"

AdjustmentSaved insertAdjustment(WWWconnection &connection, const Stock &adjustment) {
    ClientRequest request(Insert, "Stock");
    request.putRecord(packStock, adjustment, "庫存調整");
    ServerReply reply = exchange(connection, request);
    AdjustmentSaved saved;
    saved.oid = reply.getInt32();
    if (saved.stored()) return saved;
    // A shortage is named by the server; other refusals come bare.
    saved.refusal = reply.atEnd() ? QString() : QString::fromStdString(reply.getText());
    if (saved.refusal.isEmpty()) saved.refusal = QStringLiteral("無法加入.");
    return saved;
}
