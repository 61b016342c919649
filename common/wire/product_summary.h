#pragma once
// The short product answer of the barcode and transfer look-ups: which
// quantity and price it holds depends on the question asked.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>

struct ProductSummary {
    std::string id;
    std::string name;
    std::int32_t quantity = 0;
    float price = 0;
    std::int32_t oid = 0;  // the product's
};

// id, name, quantity, price, oid.
void packProductSummary(const ProductSummary &summary, WWWconnection &connection);
void unpackProductSummary(ProductSummary &summary, WWWconnection &connection);
