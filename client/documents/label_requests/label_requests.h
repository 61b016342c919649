#pragma once
// The requests of the label windows: the label settings record (Get and
// Update with the key 0) and the product a label is made for. Each throws
// ConnectionLost when the connection fails or the reply is short.
#include <cstdint>
#include <optional>

#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"
#include "common/records/settings_records.h"

// Nothing unless the status is Ok.
std::optional<BarcodeSetup> getBarcodeSetup(WWWconnection &connection);
// The reply status: Ok, VersionMismatch (someone else changed it), Refused ...
// A barcode text with no Big5 form throws UnsendableText("條碼").
std::int32_t updateBarcodeSetup(WWWconnection &connection, const BarcodeSetup &setup);
// The product without its branch rows; nothing unless the status is Ok.
std::optional<Product> getLabelProduct(WWWconnection &connection, std::int32_t oid);
