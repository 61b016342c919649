/*
 * Sends documents through the fixture's admin session and reads back what the server stored:
 * numbers drawn from per-branch counters, fields the server overrides, branch stock rows and
 * product totals, average cost, and that a refused document leaves nothing behind. Each test makes
 * products with addProduct, builds a document with purchase, sale, transfer or adjustment, inserts
 * it, then checks records through stored and rowQuantity. countRows queries tables directly, so a
 * refusal can be shown to have written no header or line rows. The last tests add a random
 * sequence, concurrent sessions and a document sent in more than one piece.
 */
#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "tests/handlers/record_fixture.h"

#include <cstdlib>
#include <random>
#include <set>
#include <thread>

namespace {

using DocumentInsert = RecordFixture;

// Counts every row of the named table with a direct query inside withDatabase. The name is pasted
// into the SQL text, so callers pass only fixed table names.
std::int32_t countRows(TestServer &server, const char *table) {
    std::int32_t count = 0;
    server.withDatabase([&](zelboDatabase &db) {
        SqlStatement select(db, std::string("SELECT count(*) FROM ") + table);
        select.step();
        count = select.columnInt(0);
    });
    return count;
}

TEST_F(DocumentInsert, PurchaseOrderTakesTheBranchNumberAndPostsItsLines) {
    // A pen with 10 held in north, a purchase cost of 1.5 and an average cost of 2.0.
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}}, 1.5f, 2.0);
    // One line of 10 pens at a price of 4.0.
    PO order = purchase(north, {{4.0f, 10, pen}});
    order.cancel = true;            // never stored as cancelled
    order.employee = 4242;          // the session's employee enters it
    order.payDate = 1234;           // always the stamp 0

    // Read before the insert, so the stored transDate can be shown to come from the server's
    // clock.
    const dbDateTime before = currentDateTime();
    const DocumentReply first = insertPO(*admin, order);
    ASSERT_GT(first.status, 0) << first.text;
    // North's counter starts at 12, the value the next test finds untouched. The first order is
    // PN12, the second PN13 even with no lines, and the counter ends at 14.
    EXPECT_EQ(first.text, "PN12");
    EXPECT_EQ(insertPO(*admin, purchase(north, {})).text, "PN13");
    EXPECT_EQ(stored<Branch>(north).poId, 14);

    // A positive reply status is the new record's oid.
    const PO saved = stored<PO>(first.status);
    EXPECT_EQ(saved.id, 12);
    EXPECT_FALSE(saved.cancel);
    EXPECT_EQ(saved.employee, server->adminOid());
    EXPECT_EQ(saved.payDate, 0);
    EXPECT_GE(saved.transDate, before);
    ASSERT_EQ(saved.pItems.size(), 1u);

    const Product received = stored<Product>(pen);
    // The average weighs the stock already held against the received line: (10 × 2.0 + 10 × 4.0) /
    // 20 = 3.0. The purchase cost takes the line's price of 4.0.
    EXPECT_DOUBLE_EQ(received.averageCost, 3.0);
    EXPECT_EQ(received.quantity, 20);
    EXPECT_EQ(received.purchaseCost, 4.0f);
    EXPECT_EQ(rowQuantity(pen, north), 20);
}

// Each refused numbering answers -2 with a fixed text and must not advance any counter.
TEST_F(DocumentInsert, RefusedNumberingLeavesTheCountersAlone) {
    struct Case {
        const char *what;
        std::int32_t supplier;
        std::int32_t branch;
    };
    // The third case pairs the fixture's valid supplier with an unknown branch.
    for (const Case c : {Case{"no supplier", 0, north}, Case{"unknown supplier", 9999, north},
                         Case{"unknown branch", supplier, 9999}}) {
        PO order = purchase(c.branch, {});
        order.supplier = c.supplier;
        const DocumentReply reply = insertPO(*admin, order);
        EXPECT_EQ(reply.status, -2) << c.what;
        EXPECT_EQ(reply.text, "找不到供應商或分店.") << c.what;
    }
    // It is still the fixture's starting value after three refusals.
    EXPECT_EQ(stored<Branch>(north).poId, 12);

    // An unknown branch at either end of a transfer gets the same text as a sale at an unknown
    // branch.
    for (const Shift &moving : {transfer(north, 9999, {}), transfer(9999, north, {})}) {
        const DocumentReply reply = insertShift(*admin, moving);
        EXPECT_EQ(reply.status, -2);
        EXPECT_EQ(reply.text, "找不到分店或付款方式.");
    }
    const DocumentReply noBranch = insertSO(*admin, sale(9999, {}));
    EXPECT_EQ(noBranch.status, -2);
    EXPECT_EQ(noBranch.text, "找不到分店或付款方式.");
    EXPECT_EQ(stored<Branch>(north).shiftId, 7);
    // A sum of zero across the three tables proves no header row was written before the refusal.
    EXPECT_EQ(countRows(*server, "PO") + countRows(*server, "SO") + countRows(*server, "Shift"), 0);
}

TEST_F(DocumentInsert, ShortSalesLineRollsBackTheWholeOrder) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}});
    const std::int32_t ink = addProduct("墨水", "P2", {{north, 3}});
    // Two pens, which are held, and then five ink against only 3 held.
    const DocumentReply reply = insertSO(*admin, sale(north, {{2, pen, 0}, {5, ink, 0}}));
    EXPECT_EQ(reply.status, -2);
    // The shortfall is 5 − 3 = 2. The pen line ahead of it would fit on its own but is undone too,
    // so its row, its total, the counter and both tables stay as they were.
    EXPECT_EQ(reply.text, "墨水 沒有足夠庫存, 欠2件");
    EXPECT_EQ(rowQuantity(pen, north), 10);
    EXPECT_EQ(stored<Product>(pen).quantity, 10);
    EXPECT_EQ(stored<Branch>(north).soId, 1);
    EXPECT_EQ(countRows(*server, "SO"), 0);
    EXPECT_EQ(countRows(*server, "SItem"), 0);
}

TEST_F(DocumentInsert, PurchaseReturnsTakeNoMoreThanTheBranchHolds) {
    struct Case {
        std::int32_t quantity;
        const char *refusal;  // empty when stored
        std::int32_t rowAfter;
    };
    // Each case uses fresh products: a pen with 5 in north at an average of 2.0, plus one ink
    // line. A quantity of −10 returns 10 of the 5 held, so it is 5 short and refused. −5 empties
    // the row, −1 leaves 4, and +3 gives 8.
    for (const Case c : {Case{-10, "原子筆 沒有足夠庫存, 欠5件", 5}, Case{-5, "", 0}, Case{-1, "", 4}, Case{3, "", 8}}) {
        // Codes built from the quantity keep each case's products apart.
        const std::int32_t pen = addProduct("原子筆", "R" + std::to_string(c.quantity), {{north, 5}}, 2.0f, 2.0);
        const std::int32_t ink = addProduct("墨水", "I" + std::to_string(c.quantity), {{north, 5}});
        // The counter is read for each case because accepted cases advance it.
        const std::int32_t counter = stored<Branch>(north).poId;
        const DocumentReply reply = insertPO(*admin, purchase(north, {{1.0f, 1, ink}, {2.0f, c.quantity, pen}}));
        // A stored order's text is its number, so only refusal texts are compared.
        EXPECT_EQ(reply.status < 0 ? reply.text : "", c.refusal) << c.quantity;
        EXPECT_EQ(rowQuantity(pen, north), c.rowAfter) << c.quantity;
        // Ink rises from 5 to 6 only if the whole order was stored.
        EXPECT_EQ(rowQuantity(ink, north), *c.refusal ? 5 : 6) << "the whole order or nothing";
        EXPECT_EQ(stored<Branch>(north).poId, *c.refusal ? counter : counter + 1);
        if (!*c.refusal) {
            // A return keeps the 2.0 average, and a receipt at the same price does too: (5 × 2.0 +
            // 3 × 2.0) / 8 = 2.0. Returning all 5 leaves nothing in stock, and the average drops
            // to 0.0.
            EXPECT_DOUBLE_EQ(stored<Product>(pen).averageCost, c.rowAfter == 0 ? 0.0 : 2.0);
        }
    }
}

TEST_F(DocumentInsert, WalkInSaleAnswersOidStampAndNumber) {
    // A pen with 10 held in south, a purchase cost of 1.0 and an average cost of 2.5.
    const std::int32_t pen = addProduct("原子筆", "P1", {{south, 10}}, 1.0f, 2.5);
    const dbDateTime before = currentDateTime();
    // The client sends a cost of 99.0 on the line. The server replaces it with the product's
    // average of 2.5.
    const DocumentReply reply = insertSO(*admin, sale(south, {{4, pen, 99.0}}));
    ASSERT_GT(reply.status, 0) << reply.text;
    // The reply carries the server's stamp, which is also the stored transDate.
    EXPECT_GE(reply.stamp, before);
    EXPECT_EQ(reply.text, "SS1");

    const SO saved = stored<SO>(reply.status);
    EXPECT_EQ(saved.customer, 0);
    EXPECT_EQ(saved.transDate, reply.stamp);
    ASSERT_EQ(saved.items.size(), 1u);
    EXPECT_DOUBLE_EQ(saved.items[0].cost, 2.5) << "the cost is the server's";
    EXPECT_EQ(rowQuantity(pen, south), 6);
    EXPECT_EQ(stored<Product>(pen).quantity, 6);
}

TEST_F(DocumentInsert, TransfersMoveStockBetweenBranches) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 5}, {south, 1}});

    // A transfer to its own branch is accepted and numbered from the starting counter of 7, but
    // leaves the row unchanged.
    const DocumentReply toItself = insertShift(*admin, transfer(north, north, {{5, pen}}));
    ASSERT_GT(toItself.status, 0) << toItself.text;
    EXPECT_EQ(toItself.text, "TN7");
    EXPECT_EQ(rowQuantity(pen, north), 5);

    // Moving 3 takes north from 5 to 2 and south from 1 to 4. The product total stays 6 because a
    // transfer only moves stock.
    const DocumentReply moved = insertShift(*admin, transfer(north, south, {{3, pen}}));
    ASSERT_GT(moved.status, 0) << moved.text;
    EXPECT_EQ(moved.text, "TN8");
    EXPECT_EQ(rowQuantity(pen, north), 2);
    EXPECT_EQ(rowQuantity(pen, south), 4);
    EXPECT_EQ(stored<Product>(pen).quantity, 6);

    // The lines together ask 4 of the 2 held. Unlike a sale, the refusal text gives no shortfall
    // count.
    const DocumentReply tooMany = insertShift(*admin, transfer(north, south, {{1, pen}, {3, pen}}));
    EXPECT_EQ(tooMany.status, -2);
    EXPECT_EQ(tooMany.text, "原子筆 沒有足夠庫存");
    // A zero-quantity line is refused as well.
    const DocumentReply nothing = insertShift(*admin, transfer(north, south, {{0, pen}}));
    EXPECT_EQ(nothing.status, -2);
    EXPECT_EQ(rowQuantity(pen, north), 2);
    // Only the two accepted transfers advanced the counter, from 7 to 9.
    EXPECT_EQ(stored<Branch>(north).shiftId, 9);
}

TEST_F(DocumentInsert, AdjustmentsStayAtOrAboveZeroAndTakeTheirCost) {
    // Three held in north, a purchase cost of 9.0 and an average of 0.
    const std::int32_t fresh = addProduct("原子筆", "P1", {{north, 3}}, 9.0f, 0);
    // Taking 4 from 3 is 1 short. insertStockRefused returns the text, while insertStock returns
    // only the status.
    const DocumentReply below = insertStockRefused(*admin, adjustment(fresh, north, -4));
    EXPECT_EQ(below.status, -2);
    EXPECT_EQ(below.text, "原子筆 沒有足夠庫存, 欠1件");
    EXPECT_EQ(insertStock(*admin, adjustment(fresh, 9999, 1)), -2);
    EXPECT_EQ(rowQuantity(fresh, north), 3);

    Stock added = adjustment(fresh, north, 4);
    added.employee = 4242;
    added.cancel = true;
    // A positive value is the new record's oid. The server sets the employee and cancel fields
    // itself.
    const std::int32_t oid = insertStock(*admin, added);
    ASSERT_GT(oid, 0);
    const Stock saved = stored<Stock>(oid);
    EXPECT_DOUBLE_EQ(saved.cost, 9.0) << "purchase cost while the average is 0";
    EXPECT_EQ(saved.employee, server->adminOid());
    EXPECT_FALSE(saved.cancel);
    EXPECT_EQ(saved.transDate, 1700000000) << "the client's date";
    // The row goes from 3 to 3 + 4 = 7.
    EXPECT_EQ(rowQuantity(fresh, north), 7);
    EXPECT_EQ(stored<Product>(fresh).quantity, 7);
}

// Four products start with no rows, and 80 random documents follow, many of them refused. Whatever
// was accepted, each product's rows must stay at or above zero and sum to its total.
TEST_F(DocumentInsert, RandomDocumentsKeepTotalsEqualToTheirRows) {
    std::vector<std::int32_t> products;
    for (int i = 0; i < 4; ++i) products.push_back(addProduct("貨" + std::to_string(i), "B" + std::to_string(i), {}));
    const std::int32_t branches[] = {north, south};
    // A fixed seed replays the same 80 steps each run.
    std::mt19937 random(20240601);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    for (int step = 0; step < 80; ++step) {
        const std::int32_t product = products[pick(4)];
        const std::int32_t branch = branches[pick(2)];
        // Quantities run 1..6, so an adjustment of quantity − 4 runs from −3 to 2.
        const std::int32_t quantity = 1 + pick(6);
        switch (pick(4)) {
        case 0: insertPO(*admin, purchase(branch, {{1.0f + pick(5), quantity, product}})); break;
        case 1: insertSO(*admin, sale(branch, {{quantity, product, 0}})); break;
        // The destination may be the source branch.
        case 2: insertShift(*admin, transfer(branch, branches[pick(2)], {{quantity, product}})); break;
        default: insertStock(*admin, adjustment(product, branch, quantity - 4)); break;
        }
    }
    for (std::int32_t oid : products) {
        const Product product = stored<Product>(oid);
        std::int64_t sum = 0;
        // The test expects exactly one row for each of the two branches.
        ASSERT_EQ(product.branchInfos.size(), 2u);
        for (const BranchInfo &row : product.branchInfos) {
            EXPECT_GE(row.quantity, 0);
            sum += row.quantity;
        }
        EXPECT_EQ(product.quantity, sum);
        EXPECT_GE(product.averageCost, 0);
    }
}

TEST_F(DocumentInsert, ConcurrentPurchaseOrdersGetConsecutiveNumbers) {
    std::vector<std::unique_ptr<WWWconnection>> clients;
    // Four logged-in sessions each insert 25 empty orders at south, all in parallel.
    for (int i = 0; i < 4; ++i) clients.push_back(server->login());
    std::vector<std::vector<std::string>> numbers(clients.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < clients.size(); ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < 25; ++n) numbers[i].push_back(insertPO(*clients[i], purchase(south, {})).text);
        });
    for (std::thread &thread : threads) thread.join();

    std::set<std::string> distinct;
    for (const auto &list : numbers) distinct.insert(list.begin(), list.end());
    std::set<std::string> expected;
    for (int n = 1; n <= 100; ++n) expected.insert("PS" + std::to_string(n));
    // Each of the 100 replies is kept in a set. Equality with PS1..PS100 means no number was
    // repeated or skipped.
    EXPECT_EQ(distinct, expected);
    // South's counter starts at 1 and ends at 101.
    EXPECT_EQ(stored<Branch>(south).poId, 101);
}

TEST_F(DocumentInsert, PurchaseOrderLargerThanOnePiecePostsEveryLine) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}});
    const std::int32_t ink = addProduct("墨水", "P2", {{north, 0}});
    std::vector<PItem> lines;
    // Even lines add 1 pen and odd lines add 2 ink, all at 2.0. That makes 3000 pens and 3000 × 2
    // = 6000 ink.
    for (int i = 0; i < 6000; ++i) lines.push_back({2.0f, 1 + i % 2, i % 2 ? ink : pen});
    const DocumentReply reply = insertPO(*admin, purchase(north, lines));  // 12 bytes a line: over 65536
    ASSERT_GT(reply.status, 0) << reply.text;
    EXPECT_EQ(stored<PO>(reply.status).pItems.size(), 6000u);
    EXPECT_EQ(rowQuantity(pen, north), 3000);
    EXPECT_EQ(rowQuantity(ink, north), 6000);
    // Ink starts at 0, so its average is simply the price of 2.0.
    EXPECT_DOUBLE_EQ(stored<Product>(ink).averageCost, 2.0);
}

}  // namespace
