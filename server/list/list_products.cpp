#include "server/list/list_products.h"

#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/list/list_page_size.h"
#include "server/list/list_request.h"
#include "server/list/list_tables.h"
#include "server/list/list_texts.h"

#include <optional>
#include <string>

// The branch row is joined through the unique (product, branch) index;
// branch 0 shows the total and needs none.
SqlQuery productListColumns(std::int64_t branch) {
    return SqlQuery(std::string("t.oid, t.id, t.barcode, t.\"name\", t.averageCost, t.purchaseCost, t.quantity, ") +
                    (branch == 0 ? "NULL" : "b.quantity"));
}

ListSelection productListSelection(SqlQuery where, std::int64_t branch) {
    ListSelection selection{"Product", std::move(where), byName};
    if (branch != 0)
        selection.joins.append("LEFT JOIN BranchInfo AS b ON b.product = t.oid AND b.branch = ?", branch);
    return selection;
}

// The branch field chooses the cost and the quantity shown: above 0 the
// average cost and the stock at that branch; below 0 the purchase cost and
// the stock at the negated branch; 0 the purchase cost and the total stock.
// A row's values go from the page statement straight into the reply.
void listProducts(WWWconnection &connection, zelboDatabase &database) {
    const std::int32_t branch = getInt32(connection);
    const std::int64_t rowBranch = branch < 0 ? -std::int64_t{branch} : branch;
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);
    std::optional<SqlQuery> where = translateClientCondition(connection, "Product", condition, ConditionForm::standalone);
    if (!where) return putEmptyPage(connection);
    putListRows(connection, database, productListSelection(std::move(*where), rowBranch), productListColumns(rowBranch), start,
                listPageSize.load(), [&](const SqlStatement &row) {
                    const std::int32_t quantity = row.columnInt(6);
                    const std::int32_t quantityAtBranch = row.columnIsNull(7) ? 0 : row.columnInt(7);
                    const double averageCost = row.columnDouble(4);
                    const double purchaseCost = static_cast<float>(row.columnDouble(5));
                    putText(connection, oidText(row.columnInt(0)));
                    putText(connection, row.columnTextView(1));
                    putText(connection, row.columnTextView(2));
                    putText(connection, row.columnTextView(3));
                    putText(connection, costText(branch > 0 ? averageCost : purchaseCost));
                    putText(connection, std::to_string(branch != 0 ? quantityAtBranch : quantity));
                    putText(connection, amountText(quantity * averageCost));
                });
    putEndMark(connection);
}
