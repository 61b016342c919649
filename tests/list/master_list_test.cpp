// Paged master lists end to end: paging, ordering, row texts and the
// client's search conditions.
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/core/server_globals.h"
#include "server/list/list_page_size.h"
#include "server/list/list_paging.h"
#include "server/list/list_products.h"
#include "tests/db_support/database_counts.h"
#include "tests/list/list_client.h"
#include "tests/list/list_fixture.h"

#include <cstdio>

namespace {

// Supplier rows are: oid, id, name, contact person, email.
constexpr const char *supplierRow = "ttttt";

// The contact person and email derive from the id, so a whole row can be checked from the id
// alone.
Supplier supplier(const std::string &id, const std::string &name) {
    Supplier record;
    record.id = id;
    record.name = name;
    record.person = "聯絡" + id;
    record.email = id + "@example.com";
    return record;
}

class MasterListTest : public ListTest {
protected:
    // Sends the condition and start for the Supplier list, and expects the reply to be read to its
    // end.
    ListReply suppliers(const std::string &condition, std::int32_t start) {
        EXPECT_TRUE(requestList(*admin, "Supplier", [&](WWWconnection &c) { putPaged(c, condition, start); }));
        ListReply reply = readPage(*admin, supplierRow);
        EXPECT_EQ(unreadBytes(*admin), 0u);
        return reply;
    }

    // Ids run S00 to S59 and names are "Name " plus the id, so name order equals id order. The
    // two-digit padding puts S10 after S09.
    void storeSuppliers(int count) {
        for (int i = 0; i < count; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "S%02d", i);
            store(supplier(code, std::string("Name ") + code));
        }
    }
};

TEST_F(MasterListTest, PagesByNameAndStopsAtTheTotal) {
    storeSuppliers(60);
    struct Case {
        std::int32_t start;
        std::int32_t pageSize;
        std::size_t rows;
        const char *firstId;
    };
    // With 60 suppliers and 25 to a page: start 50 leaves 10 rows, start 59 leaves one, and start
    // 60 or beyond leaves none. A negative start gives no rows. The total is 60 in every case.
    const Case cases[] = {
        {0, 25, 25, "S00"}, {50, 25, 10, "S50"}, {59, 25, 1, "S59"}, {60, 25, 0, nullptr},
        {500, 25, 0, nullptr}, {-1, 25, 0, nullptr},
        // At least one row whenever start is below the total.
        {10, 0, 1, "S10"}, {10, -3, 1, "S10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        // The size set here takes effect on the next request.
        setListPageSize(c.pageSize);
        const ListReply reply = suppliers("", c.start);
        EXPECT_EQ(reply.total, 60);
        ASSERT_EQ(reply.rows.size(), c.rows);
        if (c.firstId) {
            EXPECT_EQ(reply.rows.front()[1], c.firstId);
        }
    }
    // The size is put back before the search, so the filtered page is not cut short.
    setListPageSize(25);
    const ListReply page = suppliers("id like '%S1%'", 0);
    // S10 to S19 contain "S1", which makes 10 matches.
    EXPECT_EQ(page.total, 10);
    // The oid is taken from the row itself, so the check covers the other four texts.
    EXPECT_EQ(page.rows.front(), (ListRow{page.rows.front()[0], "S10", "Name S10", "聯絡S10", "S10@example.com"}));

    // The page size is the stored setting once it is loaded.
    server->withDatabase([](zelboDatabase &database) {
        ServerSetup setup;
        ASSERT_TRUE(loadSingle(database, setup));
        // The stored maxCount becomes the page size once loadListPageSize reads it. With 60
        // suppliers the next page holds 7.
        setup.maxCount = 7;
        saveSingle(database, setup);
        loadListPageSize(database);
    });
    EXPECT_EQ(suppliers("", 0).rows.size(), 7u);
}

TEST_F(MasterListTest, ListsRunBesideAChangeInProgressAndSeeOnlyWhatWasCommitted) {
    storeSuppliers(2);
    // The global connection's exclusive transaction stays open while the list request runs.
    serverDatabase.beginExclusive();  // another session's change, not committed yet
    Supplier uncommitted = supplier("S99", "Name S99");
    insertRecord(serverDatabase, uncommitted);
    const DatabaseCounts changes(serverDatabase);
    EXPECT_EQ(suppliers("", 0).total, 2);
    // The counter must not move across the list request.
    EXPECT_EQ(changes.changesBegun(), 0u);  // the list started none of its own
    serverDatabase.commit();
    // After the commit, the third supplier is counted.
    EXPECT_EQ(suppliers("", 0).total, 3);
}

TEST_F(MasterListTest, OrdersNamesInBig5Order) {
    // Big5: 一 A440, 乙 A441, 丁 A442, 二 A447; Unicode puts 丁 (4E01)
    // before 乙 (4E59).
    for (const char *name : {"二", "丁", "乙", "一", "B", "A"}) store(supplier(name, name));
    const ListReply reply = suppliers("", 0);
    std::vector<std::string> names;
    for (const ListRow &row : reply.rows) names.push_back(row[2]);
    // The ASCII names come first, then the Chinese ones in Big5 order rather than code point
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "一", "乙", "丁", "二"}));
}

TEST_F(MasterListTest, LikeMatchesCharactersCaseSensitively) {
    for (const char *name : {"abc", "ABC", "陳大文", "陳文", "O'Hara", "50%off", "a*b", "a[b]"}) store(supplier(name, name));
    struct Case {
        const char *condition;
        std::vector<std::string> names;
    };
    // In '%0%%' both % signs are wildcards, so it matches any name with a 0; only 50%off has one.
    // '*' and '[' are plain characters, and a*b comes before a[b] because '*' sorts before '['. A
    // doubled quote stands for one quote inside the literal. '%AB%' missing abc shows that the
    // match is case sensitive.
    const Case cases[] = {
        {"name like '%ab%'", {"abc"}},
        {"name like '%AB%'", {"ABC"}},
        // '_' is one Chinese character, not one byte.
        {"name like '陳_文'", {"陳大文"}},
        {"name like '陳%文'", {"陳大文", "陳文"}},
        {"name like '%''%'", {"O'Hara"}},
        {"name = 'O''Hara'", {"O'Hara"}},
        {"name like '%0%%'", {"50%off"}},
        {"name like 'a*%'", {"a*b"}},
        {"name like 'a[b]'", {"a[b]"}},
        {"name != 'abc' and name like 'a%'", {"a*b", "a[b]"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        const ListReply reply = suppliers(c.condition, 0);
        std::vector<std::string> names;
        for (const ListRow &row : reply.rows) names.push_back(row[2]);
        EXPECT_EQ(names, c.names);
        // The total counts the matches, so it equals the number of names returned while they fit
        // on one page.
        EXPECT_EQ(reply.total, static_cast<std::int32_t>(c.names.size()));
    }
}

TEST_F(MasterListTest, RefusedConditionAnswersEmptyAndTheSessionsGoOn) {
    store(supplier("S1", "One"));
    auto other = server->login();
    // Each condition is refused. They are: a comparison with no column, an or that widens the
    // match, a second statement, an unclosed quote, a column the list does not offer, and a name
    // it does not know.
    for (const char *hostile : {"1=1", "name='x' or 1=1", "name='x'; DELETE FROM Supplier", "name='open",
                                "password like '%'", "nosuch.name='x'"}) {
        SCOPED_TRACE(hostile);
        const ListReply reply = suppliers(hostile, 0);
        EXPECT_EQ(reply.total, 0);
        EXPECT_TRUE(reply.rows.empty());
    }
    // The last log line holds the refusal text and the last refused condition.
    const auto lines = server->logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("列表條件無效"), std::string::npos);
    EXPECT_NE(lines.back().find("nosuch.name"), std::string::npos);

    // Both sessions carry on, and nothing was changed.
    EXPECT_EQ(suppliers("", 0).total, 1);
    ASSERT_TRUE(requestList(*other, "Supplier", [](WWWconnection &c) { putPaged(c, "", 0); }));
    EXPECT_EQ(readPage(*other, supplierRow).total, 1);
}

TEST_F(MasterListTest, CustomerRowsNameTheirCategory) {
    CustomerCategory retail;
    retail.id = "R";
    retail.name = "零售";
    const std::int32_t retailOid = store(retail);
    Customer known;
    known.id = "C1";
    known.name = "陳先生";
    known.person = "陳";
    known.email = "c1@example.com";
    known.category = retailOid;
    const std::int32_t knownOid = store(known);
    Customer orphan = known;
    orphan.id = "C2";
    orphan.name = "孤兒";
    orphan.category = 9999;  // a category removed behind the rules' back
    store(orphan);

    ASSERT_TRUE(requestList(*admin, "Customer", [](WWWconnection &c) { putPaged(c, "", 0); }));
    // Customer rows carry six texts: oid, category name, id, name, contact person, email.
    ListReply reply = readPage(*admin, "tttttt");
    // By name in Big5 order: 孤 (A9 74) before 陳 (B3 AF).
    ASSERT_EQ(reply.rows.size(), 2u);
    EXPECT_EQ(reply.rows[1], (ListRow{std::to_string(knownOid), "零售", "C1", "陳先生", "陳", "c1@example.com"}));
    // The orphan's category oid matches no record, so its category name is empty.
    EXPECT_EQ(reply.rows[0][1], "");

    ASSERT_TRUE(requestList(*admin, "Customer",
                            [](WWWconnection &c) { putPaged(c, "category.name='零售' and name like '%陳%'", 0); }));
    reply = readPage(*admin, "tttttt");
    ASSERT_EQ(reply.rows.size(), 1u);
    EXPECT_EQ(reply.rows[0][3], "陳先生");
}

TEST_F(MasterListTest, ProductRowsFollowTheBranchArgument) {
    const std::int32_t north = storeBranch("北");
    const std::int32_t south = storeBranch("南");
    Product pen;
    pen.id = "P1";
    pen.barcode = "471";
    pen.name = "筆";
    pen.purchaseCost = 3.5f;
    pen.averageCost = 1234.567;
    pen.quantity = 1500;
    pen.branchInfos = {{north, 1200, 0}};  // no row at the south branch
    const std::int32_t penOid = store(pen);

    struct Case {
        std::int32_t branch;
        const char *cost;
        const char *quantity;
    };
    // A positive branch shows the average cost and that branch's quantity. A negative one shows
    // the purchase cost and the quantity at the branch it negates. 0 shows the purchase cost and
    // the total quantity. INT32_MIN shows the purchase cost and quantity 0. A branch with no row
    // shows quantity 0. Costs have two decimals and no thousands comma.
    const Case cases[] = {
        {north, "1234.57", "1200"}, {south, "1234.57", "0"}, {-north, "3.50", "1200"},
        {-south, "3.50", "0"},      {0, "3.50", "1500"},     {INT32_MIN, "3.50", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.branch);
        ASSERT_TRUE(requestList(*admin, "Product", [&](WWWconnection &w) {
            putInt32(w, c.branch);
            putPaged(w, "", 0);
        }));
        const ListReply reply = readPage(*admin, "ttttttt");
        // The row is: oid, id, barcode, name, cost, quantity, value. The value is 1234.567 × 1500
        // = 1,851,850.50 whatever the branch.
        ASSERT_EQ(reply.rows.size(), 1u);
        // The value always uses the total quantity.
        EXPECT_EQ(reply.rows[0],
                  (ListRow{std::to_string(penOid), "P1", "471", "筆", c.cost, c.quantity, "1,851,850.50"}));
    }
}

TEST_F(MasterListTest, ProductPagesFromEitherEndCarryEachProductsOwnRow) {
    const std::int32_t north = storeBranch("北");
    // Names out of oid order; every other product has no row at the branch.
    const char *names[] = {"戊", "乙", "丁", "甲", "丙", "己", "庚"};
    for (int i = 0; i < 7; ++i) {
        Product product;
        product.id = "P" + std::to_string(i);
        product.name = names[i];
        product.quantity = 100 + i;
        // Even-numbered products have a north row with quantity 10 plus the index. Odd ones show 0
        // there.
        if (i % 2 == 0) product.branchInfos = {{north, 10 + i, 0}};
        store(product);
    }
    const auto page = [&](std::int32_t start) {
        EXPECT_TRUE(requestList(*admin, "Product", [&](WWWconnection &w) {
            putInt32(w, north);
            putPaged(w, "", start);
        }));
        std::vector<std::string> shown;
        for (const ListRow &row : readPage(*admin, "ttttttt").rows) shown.push_back(row[1] + ":" + row[5]);
        return shown;
    };
    // Big5: 乙 A441, 丁 A442, 己 A476, 丙 A4FE, 戊 A5B3, 甲 A5D2, 庚 A9B0.
    const std::vector<std::string> whole = {"P1:0", "P2:12", "P5:0", "P4:14", "P0:10", "P3:0", "P6:16"};
    setListPageSize(100);
    ASSERT_EQ(page(0), whole);
    // Pages of three from each start must match the reference order: for example, start 5 gives
    // P3:0 and P6:16.
    setListPageSize(3);
    for (std::int32_t start = 0; start < 7; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(page(start), std::vector<std::string>(whole.begin() + start,
                                                        whole.begin() + std::min(start + 3, 7)));
    }

    // The page's keys come from the name index alone (an entry skipped on
    // the way costs no look-up); each branch row is found by its key.
    std::string plan;
    server->withDatabase([&](zelboDatabase &database) {
        // This builds the same query as for the north branch with an empty condition.
        const SqlQuery query = listPageQuery(productListSelection({}, north), 0, 25, productListColumns(north));
        SqlStatement explain(database, "EXPLAIN QUERY PLAN " + query.sql);
        explain.bindValues(query.params);
        while (explain.step()) plan += explain.columnText(3) + "\n";
    });
    EXPECT_NE(plan.find("COVERING INDEX list_Product_name"), std::string::npos) << plan;
    // b is the branch rows' alias in the plan. SEARCH means each branch row is looked up through
    // an index, not scanned.
    EXPECT_NE(plan.find("SEARCH b USING INDEX"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

TEST_F(MasterListTest, ProductConditionsOfTheProductWindow) {
    ProductCategory stationery;
    stationery.id = "01";
    stationery.name = "文具";
    const std::int32_t stationeryOid = store(stationery);
    // B1 has category 0, so the category-name conditions leave it out.
    for (auto [id, quantity, category] : {std::tuple{"A1", 5, stationeryOid}, {"A2", 0, stationeryOid}, {"B1", 7, 0}}) {
        Product product;
        product.id = id;
        product.name = std::string("N") + id;
        product.quantity = quantity;
        product.category = category;
        store(product);
    }
    struct Case {
        const char *condition;
        std::vector<std::string> ids;
    };
    // quantity>0 drops A2, which has 0. Names are N plus the id, so '%1%' matches NA1 and NB1.
    const Case cases[] = {
        {"id like '%A%' and quantity>0", {"A1"}},
        {"quantity=0", {"A2"}},
        {"category.name='文具'", {"A1", "A2"}},
        {"category.name='文具' and quantity>0", {"A1"}},
        {"name like '%1%'", {"A1", "B1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        ASSERT_TRUE(requestList(*admin, "Product", [&](WWWconnection &w) {
            // The branch argument goes before the paged fields. 0 means the purchase cost and the
            // total quantity.
            putInt32(w, 0);
            putPaged(w, c.condition, 0);
        }));
        std::vector<std::string> ids;
        for (const ListRow &row : readPage(*admin, "ttttttt").rows) ids.push_back(row[1]);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(MasterListTest, DeepPagesOfALargeTableComeFromTheNameIndex) {
    constexpr int count = 100000;
    // Rows go in through one prepared statement, which is reset after each run so that it can be
    // bound again.
    server->withDatabase([](zelboDatabase &database) {
        SqlStatement insert(database, "INSERT INTO Supplier (oid, id, name) VALUES (?, ?, ?)");
        char name[16];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "N%06d", i);
            insert.bindAll(1000000 + i, name, name).run();
            insert.reset();
        }
    });
    // Start count-10 = 99990 returns the last ten names, N099990 to N099999.
    const ListReply deep = suppliers("", count - 10);
    EXPECT_EQ(deep.total, count);
    ASSERT_EQ(deep.rows.size(), 10u);
    EXPECT_EQ(deep.rows.front()[2], "N099990");
    EXPECT_EQ(deep.rows.back()[2], "N099999");
    // N009999, N019999, ... then N099990 to N099999.
    const ListReply matches = suppliers("name like '%9999%'", 5);
    EXPECT_EQ(matches.total, 19);
    EXPECT_EQ(matches.rows.front()[2], "N059999");

    // The page is cut from the index in order: no sort of the whole table.
    std::string plan;
    server->withDatabase([&](zelboDatabase &database) {
        // A deep start still needs no sort: the rows before it are passed over along the name
        // index.
        const SqlQuery page = listPageQuery({"Supplier", {}, byName}, count - 25, 25);
        SqlStatement explain(database, "EXPLAIN QUERY PLAN " + page.sql);
        explain.bindValues(page.params);
        while (explain.step()) plan += explain.columnText(3) + "\n";
    });
    EXPECT_NE(plan.find("list_Supplier_name"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

}  // namespace
