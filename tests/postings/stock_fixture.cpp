/*
 * SetUp gives each test an empty database in a fresh temporary folder, opened with an exclusive
 * transaction, holding branches north and south and one supplier. TearDown commits, closes,
 * restores the working directory and deletes the folder, in that order, so the database is closed
 * before its files go. addProduct stores a product whose total is the sum of its branch rows.
 * product and rowQuantity read that product back.
 */
#include "tests/postings/stock_fixture.h"

#include <cstdlib>
#include <string>

void StockFixture::SetUp() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-postings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The database is opened by a bare name, so moving into the folder keeps its files there.
    std::filesystem::current_path(folder_);
    ASSERT_TRUE(db.open("QuilloNet"));
    // The transaction stays open through the test and is committed in TearDown.
    db.beginExclusive();

    Branch branch;
    branch.name = "北倉";
    branch.po = "PN";
    branch.poId = 12;
    branch.so = "SN";
    branch.soId = 1;
    branch.shift = "TN";
    branch.shiftId = 7;
    north = insertRecord(db, branch);
    branch.name = "南倉";
    branch.po = "PS";
    branch.so = "SS";
    branch.shift = "TS";
    // South reuses the struct, so it shares north's counter values and differs only in name and
    // prefixes.
    south = insertRecord(db, branch);
    Supplier maker;
    maker.name = "供應商";
    supplier = insertRecord(db, maker);
}

void StockFixture::TearDown() {
    db.commit();
    db.close();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}

std::int32_t StockFixture::addProduct(double average, float purchaseCost,
                                      std::vector<std::pair<std::int32_t, std::int32_t>> rows) {
    Product item;
    item.name = "貨品";
    item.averageCost = average;
    item.purchaseCost = purchaseCost;
    for (auto [branch, quantity] : rows) {
        // Each row is (branch, quantity, 0).
        item.branchInfos.push_back({branch, quantity, 0});
        item.quantity += quantity;
    }
    return insertRecord(db, item);
}

Product StockFixture::product(std::int32_t oid) {
    Product stored;
    EXPECT_TRUE(loadRecord(db, oid, stored));
    return stored;
}

std::int32_t StockFixture::rowQuantity(std::int32_t productOid, std::int32_t branch) {
    for (const BranchInfo &row : product(productOid).branchInfos)
        if (row.branch == branch) return row.quantity;
    // The failure is non-fatal; 0 is returned so the test can go on.
    ADD_FAILURE() << "no row for branch " << branch;
    return 0;
}
