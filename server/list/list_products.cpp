#include "server/list/list_products.h"

#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/list/list_page_size.h"
#include "server/list/list_request.h"
#include "server/list/list_tables.h"
#include "server/list/list_texts.h"

#include <optional>
#include <string>

namespace {

// What a product row shows. The page's rows come from the page statement
// itself: a statement per row cost more than the rows' own work.
struct ProductRow {
    std::int32_t oid = 0;
    std::string id, barcode, name;
    double averageCost = 0, purchaseCost = 0;
    std::int32_t quantity = 0;
    std::int32_t quantityAtBranch = 0;  // 0 without a row for the branch
};

ProductRow readProductRow(const SqlStatement &select) {
    ProductRow row;
    row.oid = select.columnInt(0);
    row.id = select.columnText(1);
    row.barcode = select.columnText(2);
    row.name = select.columnText(3);
    row.averageCost = select.columnDouble(4);
    row.purchaseCost = static_cast<float>(select.columnDouble(5));
    row.quantity = select.columnInt(6);
    row.quantityAtBranch = select.columnIsNull(7) ? 0 : select.columnInt(7);
    return row;
}

}  // namespace

// The branch row is found through the unique (product, branch) index, and
// only for the rows of the page; branch 0 shows the total and needs none.
SqlQuery productListColumns(std::int64_t branch) {
    SqlQuery columns("t.oid, t.id, t.barcode, t.\"name\", t.averageCost, t.purchaseCost, t.quantity, ");
    if (branch == 0) return columns.append("NULL");
    return columns.append("(SELECT b.quantity FROM BranchInfo AS b WHERE b.product = t.oid AND b.branch = ?)",
                          branch);
}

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
    const ListRows<ProductRow> page =
        selectListRows<ProductRow>(database, {"Product", std::move(*where), byName}, productListColumns(rowBranch), start,
                                   listPageSize.load(), readProductRow);
    putInt32(connection, page.total);
    for (const ProductRow &product : page.rows) {
        putText(connection, oidText(product.oid));
        putText(connection, product.id);
        putText(connection, product.barcode);
        putText(connection, product.name);
        putText(connection, costText(branch > 0 ? product.averageCost : product.purchaseCost));
        putText(connection, std::to_string(branch != 0 ? product.quantityAtBranch : product.quantity));
        putText(connection, amountText(product.quantity * product.averageCost));
    }
    putEndMark(connection);
}
