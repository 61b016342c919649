#include "server/list/list_tables.h"

#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/list/list_lookup.h"
#include "server/list/list_request.h"
#include "server/list/list_texts.h"

#include <algorithm>

namespace {

// Reads "condition text, int32 start" and answers the page by name.
template <class Record, class PutRow>
void listMaster(WWWconnection &connection, zelboDatabase &database, PutRow putRow) {
    const char *table = RecordTable<Record>::name;
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);
    std::optional<SqlQuery> where = translateClientCondition(connection, table, condition, ConditionForm::standalone);
    if (!where) return putEmptyPage(connection);
    putListPage(connection, database, {table, std::move(*where), byName}, start, [&](std::int32_t oid) {
        if (const std::optional<Record> record = loadRecord<Record>(database, oid)) putRow(*record);
    });
}

// The quantity of the product at the branch; 0 without a row there.
std::int32_t quantityAt(const Product &product, std::int64_t branch) {
    const auto row = std::find_if(product.branchInfos.begin(), product.branchInfos.end(),
                                  [&](const BranchInfo &info) { return info.branch == branch; });
    return row == product.branchInfos.end() ? 0 : row->quantity;
}

}  // namespace

void listSuppliers(WWWconnection &connection, zelboDatabase &database) {
    listMaster<Supplier>(connection, database, [&](const Supplier &supplier) {
        putText(connection, oidText(supplier.oid));
        putText(connection, supplier.id);
        putText(connection, supplier.name);
        putText(connection, supplier.person);
        putText(connection, supplier.email);
    });
}

void listCustomers(WWWconnection &connection, zelboDatabase &database) {
    listMaster<Customer>(connection, database, [&](const Customer &customer) {
        putText(connection, oidText(customer.oid));
        putText(connection, referencedText(database, "CustomerCategory", "name", customer.category));
        putText(connection, customer.id);
        putText(connection, customer.name);
        putText(connection, customer.person);
        putText(connection, customer.email);
    });
}

// The branch field chooses the cost and the quantity shown: above 0 the
// average cost and the stock at that branch; below 0 the purchase cost and
// the stock at the negated branch; 0 the purchase cost and the total stock.
void listProducts(WWWconnection &connection, zelboDatabase &database) {
    const std::int32_t branch = getInt32(connection);
    listMaster<Product>(connection, database, [&](const Product &product) {
        const double cost = branch > 0 ? product.averageCost : product.purchaseCost;
        const std::int32_t quantity = branch > 0   ? quantityAt(product, branch)
                                      : branch < 0 ? quantityAt(product, -std::int64_t{branch})
                                                   : product.quantity;
        putText(connection, oidText(product.oid));
        putText(connection, product.id);
        putText(connection, product.barcode);
        putText(connection, product.name);
        putText(connection, costText(cost));
        putText(connection, std::to_string(quantity));
        putText(connection, amountText(product.quantity * product.averageCost));
    });
}
