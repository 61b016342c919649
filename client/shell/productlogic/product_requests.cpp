/*
 * Builds the product and category requests, sends them over a WWWconnection and reads each reply
 * in the order the server writes it. Insert, update and category insert share changeReply, which
 * reads a status and, after a refusal, an optional reason. Get reads the product record and then a
 * counted list of branch name and branch row pairs. Each text field is sent with a label, so a
 * text that cannot be sent can be reported by its field.
 */
#include "client/shell/productlogic/product_requests.h"

#include "client/shell/listlogic/search_condition.h"
#include "client/shell/session/request_exchange.h"
#include "common/wire/category_forms.h"
#include "common/wire/product_forms.h"
#include "common/protocol/wire_values.h"

namespace {

// Writes one record per row, in the given order and with no count; a caller that needs a count,
// such as insertProduct, writes it first.
void putBranchRows(ClientRequest &request, const std::vector<BranchInfo> &rows) {
    for (const BranchInfo &row : rows)
        request.putRecord(packBranchInfo, row, "分店");
}

// Sends the request and reads the shared insert or update reply, finishing the reply before it
// returns.
ChangeReply changeReply(WWWconnection &connection, const ClientRequest &request) {
    ServerReply reply = exchange(connection, request);
    ChangeReply read;
    read.status = reply.getInt32();
    // The reason is read only for a status below Ok, and only when the reply still holds data, so
    // a refusal without a reason leaves it empty.
    if (read.status < Ok && !reply.atEnd()) read.refusal = reply.getText();
    reply.finish();
    return read;
}

} // namespace

ChangeReply insertProduct(WWWconnection &connection, const Product &product, const std::vector<BranchInfo> &rows) {
    ClientRequest request(Insert, "Product");
    request.putRecord(packProduct, product, "貨品");
    // Insert sends the row count before the rows; updateProduct sends the rows alone.
    request.putInt32(std::int32_t(rows.size()));
    putBranchRows(request, rows);
    return changeReply(connection, request);
}

std::optional<ProductWithBranches> getProduct(WWWconnection &connection, std::int32_t oid) {
    ClientRequest request(Get, "Product");
    request.putInt32(oid);
    ServerReply reply = exchange(connection, request);
    if (reply.getInt32() != Ok) {
        reply.finish();
        return std::nullopt;
    }
    ProductWithBranches read;
    reply.getRecord(unpackProduct, read.product);
    // The oid that was asked for is set on the record after it is unpacked.
    read.product.oid = oid;
    // Each branch arrives as its name followed by its row, so branchNames and branchInfos stay at
    // the same index.
    const std::int32_t count = reply.getCount();
    for (std::int32_t i = 0; i < count; ++i) {
        read.branchNames.push_back(reply.getText());
        BranchInfo row;
        reply.getRecord(unpackBranchInfo, row);
        read.product.branchInfos.push_back(row);
    }
    reply.finish();
    return read;
}

ChangeReply updateProduct(WWWconnection &connection, std::int32_t oid, const Product &product,
                          const std::vector<BranchInfo> &rows) {
    ClientRequest request(Update, "Product");
    request.putInt32(oid);
    request.putRecord(packProduct, product, "貨品");
    putBranchRows(request, rows);
    return changeReply(connection, request);
}

std::int32_t deleteProduct(WWWconnection &connection, std::int32_t oid) {
    ClientRequest request(Delete, "Product");
    request.putInt32(oid);
    return replyStatus(connection, request);
}

ChangeReply insertProductCategory(WWWconnection &connection, const std::string &name) {
    ProductCategory category;
    category.name = name;
    ClientRequest request(Insert, "ProductCategory");
    request.putRecord(packProductCategory, category, "類別");
    return changeReply(connection, request);
}

std::int32_t countProducts(WWWconnection &connection, const std::string &condition) {
    ClientRequest request(List, "Product");
    request.putInt32(0);  // every branch
    request.putText(condition, "尋找");
    request.putInt32(0);
    // The first integer of the reply is taken as the count.
    return exchange(connection, request).getInt32();
}

bool barcodeStored(WWWconnection &connection, const std::string &barcode) {
    // An empty barcode never counts as stored, and no request is sent for it.
    if (barcode.empty()) return false;
    SearchCondition condition;
    condition.addEquals("barcode", barcode);
    return countProducts(connection, condition.text()) > 0;
}
