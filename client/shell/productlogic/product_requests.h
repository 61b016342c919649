#pragma once
// The product requests of the product list, its dialog and the import. Each
// throws ConnectionLost when the connection fails and UnsendableText (naming
// the field) when a text has no Big5 form.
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

// Insert "Product" with its branch rows; the reply status (the new oid, or
// below Ok when refused).
std::int32_t insertProduct(WWWconnection &connection, const Product &product,
                           const std::vector<BranchInfo> &rows);
// Nothing when refused.
std::optional<ProductWithBranches> getProduct(WWWconnection &connection, std::int32_t oid);
// Update "Product": the branch rows go without a count, in the order Get gave.
std::int32_t updateProduct(WWWconnection &connection, std::int32_t oid, const Product &product,
                           const std::vector<BranchInfo> &rows);
std::int32_t deleteProduct(WWWconnection &connection, std::int32_t oid);
// Insert "ProductCategory" with an empty code (the server gives one).
std::int32_t insertProductCategory(WWWconnection &connection, const std::string &name);
