#pragma once
// The product requests of the product list, its dialog and the import. Each
// throws ConnectionLost when the connection fails and UnsendableText (naming
// the field) when a text has no Big5 form.
#include "common/protocol/protocol_codes.h"
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A product as Get "Product" answers it: the record and, per branch row in
// stored order, the branch's name.
struct ProductWithBranches {
    Product product;
    std::vector<std::string> branchNames;  // parallel to product.branchInfos
};

// The reply to an insert or update: its status and, after a refusal, the
// server's reason when it gave one (a cost out of range); empty otherwise.
struct ChangeReply {
    std::int32_t status = Refused;
    std::string refusal;
};

// Insert "Product" with its branch rows; the status is the new oid, or
// below Ok when refused.
ChangeReply insertProduct(WWWconnection &connection, const Product &product, const std::vector<BranchInfo> &rows);
// Nothing when refused.
std::optional<ProductWithBranches> getProduct(WWWconnection &connection, std::int32_t oid);
// Update "Product": the branch rows go without a count, in the order Get gave.
ChangeReply updateProduct(WWWconnection &connection, std::int32_t oid, const Product &product,
                          const std::vector<BranchInfo> &rows);
std::int32_t deleteProduct(WWWconnection &connection, std::int32_t oid);
// Insert "ProductCategory" with an empty code (the server gives one).
ChangeReply insertProductCategory(WWWconnection &connection, const std::string &name);

// How many stored products the List condition selects.
std::int32_t countProducts(WWWconnection &connection, const std::string &condition);
// True when a stored product has this (non-empty) barcode.
bool barcodeStored(WWWconnection &connection, const std::string &barcode);
