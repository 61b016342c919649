/*
 * Lists the stored records that may match a record sent in a lost insert, and returns their oids.
 * Master lists are read page by page through ListPages with an equals condition. Code lists are
 * fetched whole and filtered by name on the client. Employees take a single List request by id.
 * `newestOid` picks the greatest oid, which is the value the flow notes before it sends.
 */
#include "client/shell/lists/record_look_alikes.h"

#include "client/shell/listlogic/search_condition.h"
#include "client/shell/session/list_pages.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_requests.h"
#include "common/protocol/protocol_codes.h"

#include <algorithm>
#include <string>

namespace {

// Every record of a paged master list (customers, suppliers, products)
// under the condition, however the list changes while it is read; each row
// is its oid text and `textsAfterOid` further texts. The product list takes
// a branch first (0: every branch).
std::vector<std::int32_t> pagedOids(WWWconnection &connection, const std::string &table, const std::string &condition,
                                    int textsAfterOid) {
    ListPages pages(connection, table, condition, SearchCondition::Form::standalone, 0, [&](ClientRequest &request) {
        // Only the Product request carries the branch integer; it is 0 here, for every branch.
        if (table == "Product") request.putInt32(0);
    });
    std::vector<std::int32_t> oids;
    // A row read again is not added a second time, so a page that shifts while being read gives no
    // duplicates; the loop body is empty because `next` does all the work and returns false at the
    // end.
    while (pages.next([&](ServerReply &reply, std::int32_t oid, bool again) {
        if (!again) oids.push_back(oid);
        // The remaining texts must still be read to reach the next row.
        for (int i = 0; i < textsAfterOid; ++i) reply.getText();
    })) {
    }
    return oids;
}

std::string nameEquals(const std::string &name) {
    SearchCondition condition;
    condition.addEquals("name", name);
    return condition.text();
}

// The rows of a code list (branches, categories) that carry the name.
std::vector<std::int32_t> namedCodeRows(WWWconnection &connection, const std::string &table, const std::string &name) {
    std::vector<std::int32_t> oids;
    // Names must match exactly; no case or whitespace is folded.
    for (const CodeRow &row : listCodeRows(connection, table))
        if (row.name == name) oids.push_back(row.oid);
    return oids;
}

}  // namespace

std::int32_t newestOid(const std::vector<std::int32_t> &oids) {
    // An empty list gives 0.
    return oids.empty() ? 0 : *std::max_element(oids.begin(), oids.end());
}

std::vector<std::int32_t> supplierLookAlikes(WWWconnection &connection, const Supplier &supplier) {
    // Each supplier row has 4 texts after the oid and each customer row has 5; these counts must
    // match the server's row layout.
    return pagedOids(connection, "Supplier", nameEquals(supplier.name), 4);
}

std::vector<std::int32_t> customerLookAlikes(WWWconnection &connection, const Customer &customer) {
    return pagedOids(connection, "Customer", nameEquals(customer.name), 5);
}

std::vector<std::int32_t> productLookAlikes(WWWconnection &connection, const Product &product) {
    // A barcode is unique; a product without one is known by its name.
    SearchCondition condition;
    // A product with a barcode is searched by barcode, and one without a barcode by name.
    condition.addEquals(product.barcode.empty() ? "name" : "barcode",
                        product.barcode.empty() ? product.name : product.barcode);
    return pagedOids(connection, "Product", condition.text(), 6);
}

std::vector<std::int32_t> employeeLookAlikes(WWWconnection &connection, const Employee &employee) {
    SearchCondition condition;
    condition.addEquals("id", employee.id);
    // This request sends only the condition, with no start row, and the reply is a count followed
    // by that many rows of one int32 oid and 3 texts.
    ClientRequest request(List, "Employee");
    request.putText(condition.text(), "搜尋條件");
    ServerReply reply = exchange(connection, request);
    const std::int32_t count = reply.getInt32();
    std::vector<std::int32_t> oids;
    for (std::int32_t i = 0; i < count; ++i) {
        oids.push_back(reply.getInt32());
        for (int text = 0; text < 3; ++text) reply.getText();
    }
    return oids;
}

std::vector<std::int32_t> branchLookAlikes(WWWconnection &connection, const Branch &branch) {
    return namedCodeRows(connection, "Branch", branch.name);
}

std::vector<std::int32_t> productCategoryLookAlikes(WWWconnection &connection, const ProductCategory &category) {
    return namedCodeRows(connection, "ProductCategory", category.name);
}

std::vector<std::int32_t> customerCategoryLookAlikes(WWWconnection &connection, const CustomerCategory &category) {
    return namedCodeRows(connection, "CustomerCategory", category.name);
}
