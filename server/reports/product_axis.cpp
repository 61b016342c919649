/*
 * Selects products for reports. productQuery builds one SQL statement whose joins and filters
 * follow the ProductSelection, and readEntry turns each row into a ProductEntry. sortProducts then
 * orders the list in memory by Big5 key rather than in the query. ProductSlots is built from the
 * sorted list and maps an oid back to its position by binary search, so reports can put document
 * lines into the right row.
 */
#include "server/reports/product_axis.h"

#include "common/core/big5.h"
#include "common/db/sql_statement.h"
#include "common/db/sql_value.h"

#include <algorithm>
#include <tuple>

namespace {

// Texts order by their Big5 bytes, the order of the BIG5 collation; a text
// without a Big5 form sorts after every other, by its UTF-8 bytes. Keys are
// made once per product instead of once per comparison.
struct Big5Key {
    bool unconvertible = false;
    std::string bytes;

    explicit Big5Key(const std::string &utf8) {
        if (!tryUtf8ToBig5(utf8, bytes)) {
            unconvertible = true;
            bytes = utf8;
        }
    }
    // The defaulted comparison compares the flag first, so every unconvertible text sorts after
    // all convertible ones, and ties are then broken by bytes.
    auto operator<=>(const Big5Key &) const = default;
};

struct SortItem {
    std::int32_t category;
    Big5Key text;
    std::int32_t oid;
    std::size_t index;
};

SqlQuery productQuery(const ProductSelection &selection) {
    SqlQuery query(
        "SELECT p.oid, p.category, coalesce(c.name, ''), p.barcode, p.id, p.name, p.averageCost, p.quantity");
    // Without a branch these columns are NULL and 0, so readEntry leaves branchQuantity empty;
    // each shape keeps the same column positions that readEntry reads by index.
    query.append(selection.branch ? ", r.quantity, r.bound" : ", NULL, 0");
    query.append(selection.rowTotals ? ", t.quantity, t.bound, t.surplus, t.shortage" : ", 0, 0, 0, 0");
    query.append(" FROM Product p LEFT JOIN ProductCategory c ON c.oid = p.category");
    if (selection.branch)
        query.append(" LEFT JOIN BranchInfo r ON r.product = p.oid AND r.branch = ?", SqlValue(std::int64_t{*selection.branch}));
    // Surplus and shortage are counted per branch row. Rows of quantity/bound 7/5 and 2/4 give a
    // surplus of 2 and a shortage of 2.
    if (selection.rowTotals)
        query.append(
            " LEFT JOIN (SELECT product, sum(quantity) AS quantity, sum(bound) AS bound,"
            " sum(CASE WHEN quantity < bound THEN 0 ELSE quantity - bound END) AS surplus,"
            " sum(CASE WHEN quantity < bound THEN bound - quantity ELSE 0 END) AS shortage"
            " FROM BranchInfo GROUP BY product) t ON t.product = p.oid");
    // WHERE 1 lets every optional filter start with AND.
    query.append(" WHERE 1");
    if (selection.category) query.append(" AND p.category = ?", SqlValue(std::int64_t{*selection.category}));
    if (selection.inStockOnly) query.append(" AND p.quantity > 0");
    return query;
}

ProductEntry readEntry(const SqlStatement &row) {
    ProductEntry entry;
    entry.oid = row.columnInt(0);
    entry.category = row.columnInt(1);
    entry.categoryName = row.columnText(2);
    entry.barcode = row.columnText(3);
    entry.id = row.columnText(4);
    entry.name = row.columnText(5);
    entry.averageCost = row.columnDouble(6);
    entry.quantity = row.columnInt(7);
    // A NULL here means no BranchInfo row at the branch, or no branch asked for, which leaves
    // branchQuantity empty and branchBound 0.
    if (!row.columnIsNull(8)) {
        entry.branchQuantity = row.columnInt(8);
        entry.branchBound = row.columnInt(9);
    }
    entry.rowTotals = {row.columnInt64(10), row.columnInt64(11), row.columnInt64(12), row.columnInt64(13)};
    return entry;
}

// The engine's order of the selection, with the oid as the last key so that
// equal names always come in the same order.
void sortProducts(std::vector<ProductEntry> &products, ProductOrder order) {
    std::vector<SortItem> items;
    items.reserve(products.size());
    for (std::size_t i = 0; i < products.size(); ++i) {
        const ProductEntry &p = products[i];
        // Category is the first key only for categoryAndName; the other orders put 0 there so it
        // never decides.
        const bool byCategory = order == ProductOrder::categoryAndName;
        items.push_back({byCategory ? p.category : 0, Big5Key(order == ProductOrder::barcode ? p.barcode : p.name),
                         p.oid, i});
    }
    std::sort(items.begin(), items.end(), [](const SortItem &a, const SortItem &b) {
        return std::tie(a.category, a.text, a.oid) < std::tie(b.category, b.text, b.oid);
    });
    std::vector<ProductEntry> sorted;
    sorted.reserve(products.size());
    // Entries are moved out by their original index, and the moved-from source vector is then
    // replaced whole.
    for (const SortItem &item : items) sorted.push_back(std::move(products[item.index]));
    products = std::move(sorted);
}

}  // namespace

std::vector<ProductEntry> selectProducts(zelboDatabase &database, const ProductSelection &selection) {
    const SqlQuery query = productQuery(selection);
    SqlStatement statement(database, query.sql);
    statement.bindValues(query.params);
    std::vector<ProductEntry> products;
    while (statement.step()) products.push_back(readEntry(statement));
    sortProducts(products, selection.order);
    return products;
}

ProductSlots::ProductSlots(const std::vector<ProductEntry> &products) {
    sorted_.reserve(products.size());
    for (std::size_t i = 0; i < products.size(); ++i) sorted_.emplace_back(products[i].oid, static_cast<int>(i));
    // The pairs are sorted by oid so that indexOf can binary-search them; the second part is the
    // product's place in the sorted list.
    std::sort(sorted_.begin(), sorted_.end());
}

int ProductSlots::indexOf(std::int32_t oid) const {
    const auto found = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair{oid, 0},
                                        [](const auto &a, const auto &b) { return a.first < b.first; });
    return found != sorted_.end() && found->first == oid ? found->second : -1;
}
