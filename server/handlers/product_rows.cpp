/*
 * Keeps a product's branch rows in step with the branch table. completeProductRows checks the sent
 * rows against the stored branches and fills in the rest. addBranchToEveryProduct appends a row
 * for a new branch to each stored product.
 */
#include "server/handlers/product_rows.h"

#include "common/db/sql_statement.h"
#include "common/records/record_access.h"

#include <set>

namespace {

// Collects the first column of every result row as an int.
std::vector<std::int32_t> allOids(zelboDatabase &db, const char *sql) {
    SqlStatement select(db, sql);
    std::vector<std::int32_t> oids;
    while (select.step()) oids.push_back(select.columnInt(0));
    return oids;
}

}  // namespace

bool completeProductRows(zelboDatabase &db, const std::vector<BranchInfo> &sent, std::vector<BranchInfo> &rows) {
    const std::vector<std::int32_t> branches = allOids(db, "SELECT oid FROM Branch ORDER BY oid");
    const std::set<std::int32_t> known(branches.begin(), branches.end());
    std::set<std::int32_t> named;
    rows.clear();
    for (const BranchInfo &row : sent) {
        // Example: stored branches 1 and 2, with rows sent for 2 and 2 again. The second 2 fails
        // the set insert, so the result is false with rows partly filled.
        if (!known.contains(row.branch) || !named.insert(row.branch).second) return false;
        rows.push_back(row);
    }
    for (std::int32_t branch : branches)
        if (!named.contains(branch)) rows.push_back({branch, 0, 0});
    return true;
}

void addBranchToEveryProduct(zelboDatabase &db, std::int32_t branch) {
    for (std::int32_t oid : allOids(db, "SELECT oid FROM Product ORDER BY oid")) {
        Product product;
        // A product that fails to load is skipped and gets no row.
        if (!loadRecord(db, oid, product)) continue;
        // The bound is copied from the first row, or 0 for a product without rows.
        const std::int32_t bound = product.branchInfos.empty() ? 0 : product.branchInfos.front().bound;
        product.branchInfos.push_back({branch, 0, bound});
        product.version = nextVersion(product.version);
        updateRecord(db, product);
    }
}
