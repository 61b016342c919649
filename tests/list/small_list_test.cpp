// The whole-table lists (branches, categories, employees) and table names
// the List request does not serve.
#include "common/protocol/wire_values.h"
#include "tests/list/list_client.h"
#include "tests/list/list_fixture.h"

namespace {

using SmallListTest = ListTest;

// One row of a whole-table list; the defaulted == lets whole vectors be compared at once.
struct CodeRow {
    std::int32_t oid;
    std::string id;
    std::string name;
    bool operator==(const CodeRow &) const = default;
};

// The reply is a count followed by that many rows of oid, code and name.
std::vector<CodeRow> readCodeRows(WWWconnection &client) {
    std::vector<CodeRow> rows(static_cast<std::size_t>(getInt32(client)));
    for (CodeRow &row : rows) {
        row.oid = getInt32(client);
        row.id = getText(client);
        row.name = getText(client);
    }
    return rows;
}

TEST_F(SmallListTest, BranchesInStoredOrderWithoutEndMark) {
    // storeBranch gives each branch the same code and name, as the expected rows show.
    const std::int32_t b = storeBranch("B");
    const std::int32_t a = storeBranch("A");
    const std::int32_t c = storeBranch("中");
    ASSERT_TRUE(requestList(*admin, "Branch"));
    // Branches come back in the order they were stored (B, A, 中), not sorted.
    EXPECT_EQ(readCodeRows(*admin), (std::vector<CodeRow>{{b, "B", "B"}, {a, "A", "A"}, {c, "中", "中"}}));
    // Nothing follows the last branch.
    EXPECT_EQ(unreadBytes(*admin), 0u);
}

TEST_F(SmallListTest, CategoriesInCodeOrder) {
    std::vector<CodeRow> expected;
    for (const char *id : {"乙", "10", "一", "02"}) {
        ProductCategory category;
        category.id = id;
        category.name = std::string("類") + id;
        // Each code goes into both category tables; only the product categories' oids are kept in
        // expected.
        expected.push_back({store(category), id, category.name});
        CustomerCategory customers;
        customers.id = id;
        customers.name = category.name;
        store(customers);
    }
    // Big5 order of the codes: digits, then 一 (A440) before 乙 (A441).
    const std::vector<std::string> order = {"02", "10", "一", "乙"};
    for (const char *table : {"ProductCategory", "CustomerCategory"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(requestList(*admin, table));
        const std::vector<CodeRow> rows = readCodeRows(*admin);
        std::vector<std::string> ids;
        for (const CodeRow &row : rows) ids.push_back(row.id);
        EXPECT_EQ(ids, order);
        EXPECT_EQ(unreadBytes(*admin), 0u);
    }
    ASSERT_TRUE(requestList(*admin, "ProductCategory"));
    // expected[0] is 乙, which sorts last, so the full row at index 3 must match it.
    EXPECT_EQ(readCodeRows(*admin)[3], expected[0]);
}

TEST_F(SmallListTest, EmployeesUnderTheBranchCondition) {
    const std::int32_t shop = storeBranch("門市");
    Employee clerk;
    clerk.id = "E1";
    clerk.name = "店員";
    clerk.branch = shop;
    const std::int32_t clerkOid = store(clerk);

    struct Case {
        std::string condition;
        std::vector<ListRow> rows;
    };
    const std::string adminOid = std::to_string(server->adminOid());
    // A branch filter keeps only the clerk. An empty condition lists every employee, with the
    // admin's branch shown as "所有". A condition naming the password column, or one with "or",
    // lists nothing.
    const Case cases[] = {
        {"branch=" + std::to_string(shop), {{std::to_string(clerkOid), "E1", "門市", "店員"}}},
        {"", {{adminOid, "ADMIN", "所有", "?"}, {std::to_string(clerkOid), "E1", "門市", "店員"}}},
        {"password like '%'", {}},
        {"branch=1 or 1=1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        ASSERT_TRUE(requestList(*admin, "Employee", [&](WWWconnection &w) { putText(w, c.condition); }));
        // Employee rows carry oid, code, branch name and name.
        const std::int32_t n = getInt32(*admin);
        std::vector<ListRow> rows;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string oid = std::to_string(getInt32(*admin));
            const std::string id = getText(*admin);
            const std::string branch = getText(*admin);
            rows.push_back({oid, id, branch, getText(*admin)});
        }
        // After the Employee rows comes one empty text, unlike the branch and category lists.
        EXPECT_EQ(getText(*admin), "");
        EXPECT_EQ(unreadBytes(*admin), 0u);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (c.rows[i][3] == "?") rows[i][3] = "?";  // the first-run name is not this test's business
            EXPECT_EQ(rows[i], c.rows[i]);
        }
    }
}

TEST_F(SmallListTest, UnknownTableGetsOneEmptyText) {
    // Unknown names, including the lower-case "supplier" and the empty name, all get the same
    // answer.
    for (const char *table : {"Nothing", "supplier", "BranchInfo", "ServerSetup", ""}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(requestList(*admin, table));
        // The whole reply is one byte, which reads as an empty string.
        EXPECT_EQ(admin->inputLength, 1u);
        EXPECT_EQ(getString(*admin), std::string());
    }
}

}  // namespace
