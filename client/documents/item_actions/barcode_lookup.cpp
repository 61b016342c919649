/*
 * Builds the two product look-up requests and reads their common reply: a status integer, then a
 * ProductSummary record when the status is Ok. Both requests end in summaryReply, so any other
 * status gives nothing, while exceptions from exchange pass through to the caller.
 */
#include "client/documents/item_actions/barcode_lookup.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"

namespace {

std::optional<ProductSummary> summaryReply(WWWconnection &connection, const ClientRequest &request) {
    ServerReply reply = exchange(connection, request);
    // On a refusal only the status is read, and the rest of the reply is left unread.
    if (reply.getInt32() != Ok)
        return std::nullopt;
    ProductSummary product;
    reply.getRecord(unpackProductSummary, product);
    return product;
}

} // namespace

std::optional<ProductSummary> lookUpBarcode(WWWconnection &connection, BarcodeLookupKey key,
                                            std::int32_t branch, const std::string &barcode) {
    ClientRequest request(Get, key == BarcodeLookupKey::Purchase ? "BP" : "BS");
    request.putInt32(branch);
    try {
        request.putText(barcode, "貨品條碼");
    } catch (const UnsendableText &) {
        return std::nullopt;
    }
    return summaryReply(connection, request);
}

std::optional<ProductSummary> lookUpTransferProduct(WWWconnection &connection, std::int32_t product,
                                                    std::int32_t from, std::int32_t to) {
    ClientRequest request(Get, "ProductShift");
    request.putInt32(product).putInt32(from).putInt32(to);
    return summaryReply(connection, request);
}
