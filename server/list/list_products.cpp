#include "server/list/list_products.h"

#include "common/core/number_text.h"
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/list/list_page_size.h"
#include "server/list/list_request.h"
#include "server/list/list_tables.h"
#include "server/list/list_texts.h"

#include <optional>
#include <string>

// The branch field chooses the cost and the quantity shown: above 0 the
// average cost and the stock at that branch; below 0 the purchase cost and
// the stock at the negated branch; 0 the purchase cost and the total stock.
// The branch row is joined through the unique (product, branch) index.
SqlQuery productListColumns(std::int32_t branch) {
    return SqlQuery(std::string("t.oid, t.id, t.barcode, t.\"name\", ") +
                    (branch > 0 ? "t.averageCost, " : "t.purchaseCost, ") +
                    (branch == 0 ? "t.quantity" : "b.quantity") + ", t.quantity, t.averageCost");
}

ListSelection productListSelection(SqlQuery where, std::int32_t branch) {
    ListSelection selection{"Product", std::move(where), byName};
    if (branch != 0)
        selection.joins.append("LEFT JOIN BranchInfo AS b ON b.product = t.oid AND b.branch = ?",
                               branch < 0 ? -std::int64_t{branch} : branch);
    return selection;
}

// A row's values go from the page statement straight into the reply.
void listProducts(WWWconnection &connection, zelboDatabase &database) {
    const std::int32_t branch = getInt32(connection);
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);
    std::optional<SqlQuery> where = translateClientCondition(connection, "Product", condition, ConditionForm::standalone);
    if (!where) return putEmptyPage(connection);
    putListRows(connection, database, productListSelection(std::move(*where), branch), productListColumns(branch), start,
                listPageSize.load(), [&](const SqlStatement &row) {
                    const double cost = row.columnDouble(4);
                    putText(connection, oidText(row.columnInt(0)));
                    putText(connection, row.columnTextView(1));
                    putText(connection, row.columnTextView(2));
                    putText(connection, row.columnTextView(3));
                    // The purchase cost is stored as a real4 and becomes a purchase line's
                    // price when picked: every decimal it needs beyond two.
                    if (branch > 0)
                        putText(connection, costText(cost));
                    else
                        putText(connection, storedReal4Text(static_cast<float>(cost), costText(static_cast<float>(cost))));
                    putText(connection, std::to_string(row.columnInt(5)));  // no branch row: NULL, read as 0
                    putText(connection, amountText(row.columnInt(6) * row.columnDouble(7)));
                });
    putEndMark(connection);
}
