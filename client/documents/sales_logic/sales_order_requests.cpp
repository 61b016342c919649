/*
 * Packs the sales-order requests and reads their replies. putOrder writes the header, the line
 * count and each line; insert and update both send that body, with update putting the order's oid
 * in front. Insert answers a status that is either a refusal or the new oid, and getSalesOrder
 * fetches the header alone.
 */
#include "client/documents/sales_logic/sales_order_requests.h"

#include "client/shell/session/record_get.h"
#include "client/shell/session/request_exchange.h"
#include "common/protocol/protocol_codes.h"
#include "common/wire/document_forms.h"
#include "common/wire/item_line_forms.h"

namespace {

void putOrder(ClientRequest &request, const SO &header, const std::vector<SItem> &lines) {
    request.putRecord(packSOHeader, header, "出貨單");
    // The count goes before the lines so the reader knows how many line records follow.
    request.putInt32(std::int32_t(lines.size()));
    for (const SItem &line : lines) request.putRecord(packSItem, line, "貨品");
}

// The text after a refusal, when the server gave one.
std::string refusalText(ServerReply &reply) { return reply.atEnd() ? std::string() : reply.getText(); }

} // namespace

SalesOrderReply insertSalesOrder(WWWconnection &connection, const SO &header, const std::vector<SItem> &lines) {
    ClientRequest request(Insert, "SO");
    putOrder(request, header, lines);
    ServerReply reply = exchange(connection, request);
    const std::int32_t status = reply.getInt32();
    // A negative status is a refusal. Any other status is the new oid, for example 57 gives oid
    // 57, followed by its date and number.
    if (status < 0) return {std::nullopt, refusalText(reply)};
    SalesOrderStored stored;
    stored.oid = status;
    stored.transDate = reply.getInt32();
    stored.number = reply.getText();
    return {stored, {}};
}

std::optional<SO> getSalesOrder(WWWconnection &connection, std::int32_t oid) {
    return fetchRecord(connection, "SO", oid, unpackSOHeader, GetFound::unlessRefused);
}

std::optional<std::string> updateSalesOrder(WWWconnection &connection, std::int32_t oid, const SO &header,
                                            const std::vector<SItem> &lines) {
    ClientRequest request(Update, "SO");
    request.putInt32(oid);
    putOrder(request, header, lines);
    ServerReply reply = exchange(connection, request);
    // Any status other than Refused counts as stored.
    if (reply.getInt32() != Refused) return std::nullopt;
    return refusalText(reply);
}
