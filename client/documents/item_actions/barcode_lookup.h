#pragma once
// The product look-ups of the item entry: by barcode, Get "BP" (purchase: the
// last purchase price) or "BS" (sales and transfers: the average cost) with
// the stock at the branch; and Get "ProductShift", a product's stock at a
// transfer's sending branch and its average cost. Each throws ConnectionLost
// when the connection fails.
#include "common/protocol/www_connection.h"
#include "common/wire/product_summary.h"

#include <cstdint>
#include <optional>
#include <string>

enum class BarcodeLookupKey { Purchase, Sale };

// Nothing when the server knows no product by this barcode (sent as given,
// not trimmed), or when the barcode has no Big5 form and so cannot be any
// product's.
std::optional<ProductSummary> lookUpBarcode(WWWconnection &connection, BarcodeLookupKey key,
                                            std::int32_t branch, const std::string &barcode);

// Nothing when the server refuses.
std::optional<ProductSummary> lookUpTransferProduct(WWWconnection &connection, std::int32_t product,
                                                    std::int32_t from, std::int32_t to);
