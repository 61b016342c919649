#include "client/documents/label_requests/label_requests.h"

#include "client/shell/session/request_exchange.h"
#include "common/protocol/protocol_codes.h"
#include "common/wire/barcode_setup_form.h"
#include "common/wire/product_forms.h"

namespace {
constexpr std::int32_t onlyRecordKey = 0;
}

std::optional<BarcodeSetup> getBarcodeSetup(WWWconnection &connection) {
    ClientRequest request(Get, "BarcodeSetup");
    request.putInt32(onlyRecordKey);
    ServerReply reply = exchange(connection, request);
    if (reply.getInt32() != Ok) return std::nullopt;
    BarcodeSetup setup;
    reply.getRecord(unpackBarcodeSetup, setup);
    return setup;
}

std::int32_t updateBarcodeSetup(WWWconnection &connection, const BarcodeSetup &setup) {
    ClientRequest request(Update, "BarcodeSetup");
    request.putInt32(onlyRecordKey);
    request.putRecord(packBarcodeSetup, setup, "條碼");
    return exchange(connection, request).getInt32();
}

std::optional<Product> getLabelProduct(WWWconnection &connection, std::int32_t oid) {
    ClientRequest request(Get, "Product");
    request.putInt32(oid);
    ServerReply reply = exchange(connection, request);
    if (reply.getInt32() != Ok) return std::nullopt;
    Product product;
    reply.getRecord(unpackProduct, product);
    product.oid = oid;
    return product;
}
