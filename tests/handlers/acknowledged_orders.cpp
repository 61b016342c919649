/*
 * Runs sessions that post random purchase orders and records every order the server acknowledged,
 * then checks the database against that record. Several postOrders calls can share the
 * acknowledged list, guarded by ackGuard. expectEveryAcknowledgedOrderWhole reads the list without
 * that lock, so it runs once no session is posting.
 */
#include "tests/handlers/acknowledged_orders.h"

#include "common/db/sql_statement.h"

#include <algorithm>
#include <map>
#include <random>

std::int64_t queryInt(zelboDatabase &db, const char *sql, std::int64_t key) {
    SqlStatement query(db, sql);
    // A key of 0 leaves ?1 unbound, so it reads as NULL.
    if (key) query.bind(1, key);
    return query.step() ? query.columnInt64(0) : -1;
}

void AcknowledgedOrders::addProducts(std::initializer_list<const char *> names) {
    for (const char *name : names)
        products.push_back(addProduct(name, std::string("P-") + name, {{north, 0}, {south, 0}}));
}

void AcknowledgedOrders::postOrders(int session, const std::atomic<bool> &going) {
    // Seeding with the session number gives each session its own order sequence, and the same one
    // on every run.
    std::mt19937 random(static_cast<unsigned>(session));
    try {
        auto client = server->login();
        while (going) {
            const std::int32_t branch = random() % 2 ? north : south;
            std::vector<PItem> lines;
            // Each order has one to three lines, each of quantity 1 to 9 of a random product.
            for (int line = 1 + static_cast<int>(random() % 3); line > 0; --line)
                lines.push_back({1.0f, 1 + static_cast<std::int32_t>(random() % 9),
                                 products[random() % products.size()]});
            const DocumentReply reply = insertPO(*client, purchase(branch, lines));
            // A negative status is a refusal and is not recorded. A refused order is not
            // acknowledged, so the check later does not expect it.
            if (reply.status < 0) continue;
            std::lock_guard guard(ackGuard);
            // The status is the stored order's oid, and the text is its document number.
            acknowledged.push_back({reply.status, reply.text, branch, lines});
        }
    } catch (const std::exception &) {
        // The server lost its disk: the session ends without an answer.
    }
}

std::size_t AcknowledgedOrders::acknowledgedCount() {
    std::lock_guard guard(ackGuard);
    return acknowledged.size();
}

void AcknowledgedOrders::expectEveryAcknowledgedOrderWhole() {
    server->withDatabase([&](zelboDatabase &db) {
        SqlStatement integrity(db, "PRAGMA integrity_check");
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.columnText(0), "ok");

        std::int32_t lastOid = 0;
        std::map<std::int32_t, std::int32_t> lastNumber;  // by branch
        for (const Acknowledged &order : acknowledged) {
            const std::optional<PO> stored = loadRecord<PO>(db, order.oid);
            ASSERT_TRUE(stored) << "acknowledged order " << order.number << " is lost";
            // The document number is a two-character branch prefix followed by the id.
            EXPECT_EQ(std::to_string(stored->id), order.number.substr(2));  // after the branch's prefix
            EXPECT_EQ(stored->branch, order.branch);
            ASSERT_EQ(stored->pItems.size(), order.lines.size()) << order.number;
            for (std::size_t i = 0; i < order.lines.size(); ++i) {
                EXPECT_EQ(stored->pItems[i].product, order.lines[i].product) << order.number;
                EXPECT_EQ(stored->pItems[i].quantity, order.lines[i].quantity) << order.number;
            }
            lastOid = std::max(lastOid, order.oid);
            // Keeps the highest oid overall and the highest id per branch, to check the counters
            // below.
            lastNumber[order.branch] = std::max(lastNumber[order.branch], stored->id);
        }

        // Numbers stay unique, and in the order the orders were stored, per branch.
        EXPECT_EQ(queryInt(db, "SELECT count(*) FROM (SELECT 1 FROM PO GROUP BY branch, id HAVING count(*) > 1)"), 0);
        // Any pair in a branch where the later oid has an id that is not larger breaks the storage
        // order.
        EXPECT_EQ(queryInt(db, "SELECT count(*) FROM PO a JOIN PO b ON a.branch = b.branch AND a.oid < b.oid "
                               "WHERE a.id >= b.id"),
                  0);
        // What comes next is handed out to no acknowledged order again.
        for (const auto &[branch, number] : lastNumber)
            EXPECT_GT(queryInt(db, "SELECT poId FROM Branch WHERE oid = ?1", branch), number);
        EXPECT_GT(db.newOid(), lastOid);

        // Nothing half-posted: every branch row holds exactly what the stored
        // orders brought it, and every product's total is the sum of its rows.
        for (std::int32_t product : products) {
            const Product stored = *loadRecord<Product>(db, product);
            std::int32_t rows = 0;
            for (const BranchInfo &row : stored.branchInfos) {
                rows += row.quantity;
                SqlStatement posted(db,
                                    "SELECT coalesce(sum(i.quantity), 0) FROM PItem i JOIN PO o ON i.po = o.oid "
                                    "WHERE i.product = ?1 AND o.branch = ?2");
                posted.bindAll(product, row.branch);
                ASSERT_TRUE(posted.step());
                // Stock starts at 0 and only these purchases add to it. Each branch row must
                // therefore equal the summed lines of the stored orders for that product and
                // branch, neither more (half-undone) nor less (half-posted).
                EXPECT_EQ(row.quantity, posted.columnInt(0)) << stored.name;
            }
            EXPECT_EQ(stored.quantity, rows) << stored.name;
        }
    });
}
