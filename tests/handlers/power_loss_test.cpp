// A power cut while several sessions post purchase orders: every order the
// server acknowledged must be there afterwards, whole, and the stock must
// agree with the orders that are there.
#include "common/db/sql_statement.h"
#include "tests/fault_vfs/fault_injection_vfs.h"
#include "tests/handlers/record_fixture.h"

#include "server/session/server_events.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace {

struct Acknowledged {
    std::int32_t oid;
    std::string number;
    std::int32_t branch;
    std::vector<PItem> lines;
};

class PowerLoss : public RecordFixture {
protected:
    void SetUp() override {
        vfs = std::make_unique<FaultInjectionVfs>();
        RecordFixture::SetUp();
    }
    void TearDown() override {
        RecordFixture::TearDown();
        vfs.reset();
    }

    // Posts orders until the power goes (or the session is lost).
    void postUntilThePowerGoes(int session, std::atomic<bool> &powerOn) {
        std::mt19937 random(static_cast<unsigned>(session));
        try {
            auto client = server->login();
            while (powerOn) {
                const std::int32_t branch = random() % 2 ? north : south;
                std::vector<PItem> lines;
                for (int line = 1 + static_cast<int>(random() % 3); line > 0; --line)
                    lines.push_back({1.0f, 1 + static_cast<std::int32_t>(random() % 9),
                                     products[random() % products.size()]});
                const DocumentReply reply = insertPO(*client, purchase(branch, lines));
                if (reply.status < 0) continue;
                std::lock_guard guard(ackGuard);
                acknowledged.push_back({reply.status, reply.text, branch, lines});
            }
        } catch (const std::exception &) {
            // The server lost its disk: the session ends without an answer.
        }
    }

    std::size_t acknowledgedCount() {
        std::lock_guard guard(ackGuard);
        return acknowledged.size();
    }

    std::unique_ptr<FaultInjectionVfs> vfs;
    std::vector<std::int32_t> products;
    std::mutex ackGuard;
    std::vector<Acknowledged> acknowledged;
};

std::int64_t queryInt(zelboDatabase &db, const char *sql, std::int64_t key = 0) {
    SqlStatement query(db, sql);
    if (key) query.bind(1, key);
    return query.step() ? query.columnInt64(0) : -1;
}

TEST_F(PowerLoss, EveryAcknowledgedOrderSurvivesWholeAndTheStockAgreesWithTheOrders) {
    for (const char *name : {"鉛筆", "橡皮", "尺", "膠水"})
        products.push_back(addProduct(name, std::string("P-") + name, {{north, 0}, {south, 0}}));

    std::atomic<bool> powerOn{true};
    std::vector<std::thread> sessions;
    for (int session = 0; session < 5; ++session)
        sessions.emplace_back([&, session] { postUntilThePowerGoes(session, powerOn); });
    while (acknowledgedCount() < 150) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    vfs->cutPower();  // while orders are on their way
    powerOn = false;
    for (auto &session : sessions) session.join();

    const std::int64_t syncs = vfs->syncCount();
    server->reopenAfter([&] { vfs->dropUnsyncedWrites(); });
    EXPECT_GT(syncs, 0);

    server->withDatabase([&](zelboDatabase &db) {
        SqlStatement integrity(db, "PRAGMA integrity_check");
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.columnText(0), "ok");

        for (const Acknowledged &order : acknowledged) {
            const std::optional<PO> stored = loadRecord<PO>(db, order.oid);
            ASSERT_TRUE(stored) << "acknowledged order " << order.number << " is lost";
            EXPECT_EQ(std::to_string(stored->id), order.number.substr(2));  // after the branch's prefix
            EXPECT_EQ(stored->branch, order.branch);
            ASSERT_EQ(stored->pItems.size(), order.lines.size()) << order.number;
            for (std::size_t i = 0; i < order.lines.size(); ++i) {
                EXPECT_EQ(stored->pItems[i].product, order.lines[i].product) << order.number;
                EXPECT_EQ(stored->pItems[i].quantity, order.lines[i].quantity) << order.number;
            }
        }

        // Numbers stay unique, and in the order the orders were stored, per branch.
        EXPECT_EQ(queryInt(db, "SELECT count(*) FROM (SELECT 1 FROM PO GROUP BY branch, id HAVING count(*) > 1)"), 0);
        EXPECT_EQ(queryInt(db, "SELECT count(*) FROM PO a JOIN PO b ON a.branch = b.branch AND a.oid < b.oid "
                               "WHERE a.id >= b.id"),
                  0);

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
                EXPECT_EQ(row.quantity, posted.columnInt(0)) << stored.name;
            }
            EXPECT_EQ(stored.quantity, rows) << stored.name;
        }
    });
}

// A request that failed: refused, or its session ended without an answer.
template <class Request>
bool answered(Request request) {
    try {
        return request() >= 0;
    } catch (const std::exception &) {
        return false;
    }
}

// One refused write of the log: the order it carried is refused; after it
// no session of any employee gets an answer that needs the database (a
// clear refusal, or the session ends), the server log says once that the
// disk failed, and a restart holds every order answered before and none
// after.
TEST_F(PowerLoss, AFailedLogWriteStopsTheServerWholeAndTheLogSaysSo) {
    for (const char *name : {"鉛筆", "橡皮"})
        products.push_back(addProduct(name, std::string("P-") + name, {{north, 0}, {south, 0}}));
    server->addEmployee("CLERK", "CLERK", 0x1FFFF);
    auto admin = server->login();
    auto clerkSession = server->login("CLERK", "CLERK");
    std::vector<std::int32_t> stored;
    for (int order = 0; order < 20; ++order) {
        const DocumentReply reply = insertPO(*admin, purchase(north, {{1.0f, 1 + order % 5, products[order % 2]}}));
        ASSERT_GE(reply.status, 0);
        stored.push_back(reply.status);
    }

    vfs->failNextWrite("-wal");
    EXPECT_FALSE(answered([&] { return insertPO(*admin, purchase(south, {{1.0f, 3, products[0]}})).status; }));
    EXPECT_FALSE(answered([&] { return insertPO(*clerkSession, purchase(north, {{1.0f, 2, products[1]}})).status; }));
    EXPECT_FALSE(answered([&] { return insertPO(*server->login(), purchase(north, {{1.0f, 4, products[0]}})).status; }));
    EXPECT_ANY_THROW(server->login("CLERK", "CLERK"));  // a login reads the database too
    const auto lines = server->logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(diskFailedMessage)), 1);

    server->reopenAfter([&] { vfs->dropUnsyncedWrites(); });
    server->withDatabase([&](zelboDatabase &db) {
        EXPECT_FALSE(db.diskFailed());
        SqlStatement integrity(db, "PRAGMA integrity_check");
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.columnText(0), "ok");
        EXPECT_EQ(queryInt(db, "SELECT count(*) FROM PO"), static_cast<std::int64_t>(stored.size()));
        for (std::int32_t oid : stored) EXPECT_TRUE(loadRecord<PO>(db, oid)) << oid;
    });
}

}  // namespace
