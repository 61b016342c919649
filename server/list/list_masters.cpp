#include "server/list/list_tables.h"

#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/list/list_lookup.h"
#include "server/list/list_request.h"
#include "server/list/list_texts.h"

#include <optional>
#include <string>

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

namespace {

// What a product row shows, read in one statement: loading the whole
// product with its branch rows for each row made the page several times
// slower. The branch row is found through the unique (product, branch) index.
struct ProductRow {
    std::string id, barcode, name;
    double averageCost = 0, purchaseCost = 0;
    std::int32_t quantity = 0;
    std::int32_t quantityAtBranch = 0;  // 0 without a row for the branch
};

// One statement for every row of a page.
class ProductRows {
public:
    ProductRows(zelboDatabase &database, std::int64_t branch)
        : select_(database,
                  "SELECT t.id, t.barcode, t.\"name\", t.averageCost, t.purchaseCost, t.quantity,"
                  " (SELECT b.quantity FROM BranchInfo AS b WHERE b.product = t.oid AND b.branch = ?)"
                  " FROM Product AS t WHERE t.oid = ?"),
          branch_(branch) {}

    std::optional<ProductRow> load(std::int32_t oid) {
        select_.reset();
        select_.bindAll(branch_, oid);
        if (!select_.step()) return std::nullopt;
        ProductRow row;
        row.id = select_.columnText(0);
        row.barcode = select_.columnText(1);
        row.name = select_.columnText(2);
        row.averageCost = select_.columnDouble(3);
        row.purchaseCost = static_cast<float>(select_.columnDouble(4));
        row.quantity = select_.columnInt(5);
        row.quantityAtBranch = select_.columnIsNull(6) ? 0 : select_.columnInt(6);
        return row;
    }

private:
    SqlStatement select_;
    std::int64_t branch_;
};

}  // namespace

// The branch field chooses the cost and the quantity shown: above 0 the
// average cost and the stock at that branch; below 0 the purchase cost and
// the stock at the negated branch; 0 the purchase cost and the total stock.
void listProducts(WWWconnection &connection, zelboDatabase &database) {
    const std::int32_t branch = getInt32(connection);
    const std::int64_t rowBranch = branch < 0 ? -std::int64_t{branch} : branch;
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);
    std::optional<SqlQuery> where = translateClientCondition(connection, "Product", condition, ConditionForm::standalone);
    if (!where) return putEmptyPage(connection);
    ProductRows rows(database, rowBranch);
    putListPage(connection, database, {"Product", std::move(*where), byName}, start, [&](std::int32_t oid) {
        const std::optional<ProductRow> product = rows.load(oid);
        if (!product) return;
        putText(connection, oidText(oid));
        putText(connection, product->id);
        putText(connection, product->barcode);
        putText(connection, product->name);
        putText(connection, costText(branch > 0 ? product->averageCost : product->purchaseCost));
        putText(connection, std::to_string(branch != 0 ? product->quantityAtBranch : product->quantity));
        putText(connection, amountText(product->quantity * product->averageCost));
    });
}
