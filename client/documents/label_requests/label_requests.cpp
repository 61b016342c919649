/*
 * Sends the label windows' requests over the session connection. Each request names a table and a
 * key. The reply starts with a status, and getByKey reads a record only when that status is Ok.
 */
#include "client/documents/label_requests/label_requests.h"

#include "client/shell/session/request_exchange.h"
#include "common/protocol/protocol_codes.h"
#include "common/wire/barcode_setup_form.h"
#include "common/wire/product_forms.h"

namespace {

// The label settings are a single record, always read and updated under this key.
constexpr std::int32_t onlyRecordKey = 0;

// Get "<table>" with the key: the record's wire form when the status is Ok.
template <class Record>
std::optional<Record> getByKey(WWWconnection &connection, const char *table, std::int32_t key,
                               void (*unpack)(Record &, WWWconnection &)) {
    ClientRequest request(Get, table);
    request.putInt32(key);
    ServerReply reply = exchange(connection, request);
    // Any other status returns nothing, and nothing more is read from the reply.
    if (reply.getInt32() != Ok) return std::nullopt;
    Record record;
    reply.getRecord(unpack, record);
    return record;
}

}  // namespace

std::optional<BarcodeSetup> getBarcodeSetup(WWWconnection &connection) {
    return getByKey(connection, "BarcodeSetup", onlyRecordKey, unpackBarcodeSetup);
}

std::int32_t updateBarcodeSetup(WWWconnection &connection, const BarcodeSetup &setup) {
    ClientRequest request(Update, "BarcodeSetup");
    request.putInt32(onlyRecordKey);
    request.putRecord(packBarcodeSetup, setup, "條碼");
    return exchange(connection, request).getInt32();
}

std::optional<Product> getLabelProduct(WWWconnection &connection, std::int32_t oid) {
    std::optional<Product> product = getByKey(connection, "Product", oid, unpackProduct);
    // The returned product carries the oid that was asked for, whatever the unpacked record held
    // there.
    if (product) product->oid = oid;
    return product;
}
