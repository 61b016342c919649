// A power cut while several sessions post purchase orders: every order the
// server acknowledged must be there afterwards, whole, and the stock must
// agree with the orders that are there. A disk that refuses a write stops
// the server whole.
#include "common/db/sql_statement.h"
#include "server/core/server_globals.h"
#include "server/session/server_events.h"
#include "tests/fault_vfs/fault_injection_vfs.h"
#include "tests/fault_vfs/index_growth.h"
#include "tests/handlers/acknowledged_orders.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <thread>

namespace {

class PowerLoss : public AcknowledgedOrders {
protected:
    void SetUp() override {
        vfs = std::make_unique<FaultInjectionVfs>();
        AcknowledgedOrders::SetUp();
    }
    void TearDown() override {
        AcknowledgedOrders::TearDown();
        vfs.reset();
    }

    std::unique_ptr<FaultInjectionVfs> vfs;
};

TEST_F(PowerLoss, EveryAcknowledgedOrderSurvivesWholeAndTheStockAgreesWithTheOrders) {
    addProducts({"鉛筆", "橡皮", "尺", "膠水"});

    std::atomic<bool> powerOn{true};
    std::vector<std::thread> sessions;
    for (int session = 0; session < 5; ++session)
        sessions.emplace_back([&, session] { postOrders(session, powerOn); });
    while (acknowledgedCount() < 150) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    vfs->cutPower();  // while orders are on their way
    powerOn = false;
    for (auto &session : sessions) session.join();

    const std::int64_t syncs = vfs->syncCount();
    server->reopenAfter([&] { vfs->dropUnsyncedWrites(); });
    EXPECT_GT(syncs, 0);
    expectEveryAcknowledgedOrderWhole();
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

struct DiskFault {
    const char *name;
    // Makes the disk refuse what the next changes need.
    std::function<void(FaultInjectionVfs &)> inject;
};

void PrintTo(const DiskFault &fault, std::ostream *out) { *out << fault.name; }

class RefusingDisk : public PowerLoss, public ::testing::WithParamInterface<DiskFault> {};

// The disk refuses a write of the log, or the growth of its shared index:
// the order that ran into it gets no answer; after it no session of any
// employee gets an answer that needs the database (the session ends), the
// server log says once that the disk failed, and a restart holds every
// order answered before and none after.
TEST_P(RefusingDisk, StopsTheServerWholeAndTheLogSaysSo) {
    addProducts({"鉛筆", "橡皮"});
    server->addEmployee("CLERK", "CLERK", 0x1FFFF);
    auto clerkSession = server->login("CLERK", "CLERK");
    std::vector<std::int32_t> stored;
    for (int order = 0; order < 20; ++order) {
        const DocumentReply reply = insertPO(*admin, purchase(north, {{1.0f, 1 + order % 5, products[order % 2]}}));
        ASSERT_GE(reply.status, 0);
        stored.push_back(reply.status);
    }

    GetParam().inject(*vfs);
    // The orders before the one the disk refuses are answered.
    for (int order = 0;; ++order) {
        ASSERT_LT(order, 200) << "the disk never refused";
        try {
            const DocumentReply reply = insertPO(*admin, purchase(south, {{1.0f, 3, products[0]}}));
            ASSERT_GE(reply.status, 0);
            stored.push_back(reply.status);
        } catch (const std::exception &) {
            break;
        }
    }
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

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusingDisk,
    ::testing::Values(DiskFault{"LogWrite", [](FaultInjectionVfs &vfs) { vfs.failNextWrite("-wal"); }},
                      DiskFault{"SharedIndexGrowth",
                                [](FaultInjectionVfs &vfs) {
                                    fillLogBelowIndexGrowth(serverDatabase);
                                    vfs.failShmGrowth();
                                }}),
    [](const ::testing::TestParamInfo<DiskFault> &info) { return std::string(info.param.name); });

}  // namespace
