/*
 * Runs the load harness and the engine baseline against a real server on a small generated shop.
 * Fast password hashing is switched on for each test and off again after it. The tests check that
 * every request kind gets its expected answer with no failures. They also check that a wrong
 * password loses the session, and that nine sessions complete against a pool of two. Last, they
 * compare database state to show that the engine baseline stores purchase orders exactly as the
 * server's Insert does.
 */
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/engine_purchase_orders.h"
#include "bench/load/harness/load_run.h"
#include "common/db/sql_statement.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/record_forms.h"
#include "server/core/server_globals.h"
#include "server/session/password_hash.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace std::chrono_literals;

namespace {

// A small shop: the requests must fit what the real server answers.
constexpr ShopSize smallShop{60, 3, 600, 10};

class ShopServerTest : public ::testing::Test {
protected:
    void SetUp() override { setFastPasswordHashing(true); }
    void TearDown() override { setFastPasswordHashing(false); }

    static LoadPlan plan(const BenchServer &server, int sessions, std::vector<WeightedKind> mix) {
        LoadPlan p;
        p.address = server.address();
        p.sessions = sessions;
        p.mix = std::move(mix);
        p.duration = 60s;
        p.transferTimeout = 10s;
        return p;
    }
};

TEST_F(ShopServerTest, EveryRequestKindIsAnsweredAsExpected) {
    BenchServer server;
    const BenchShop shop = server.generate(smallShop);
    ASSERT_EQ(shop.targets.products.size(), 60u);
    ASSERT_GT(shop.purchaseOrders, 0);
    server.start(2);
    const auto products = static_cast<std::int32_t>(shop.targets.products.size());
    // With 60 products, "last page" starts at offset 35 and "past the end" at offset 60.
    LoadPlan load = plan(server, 2,
                         {{getProductRequest(shop.targets), 1},
                          {listProductRequest("first page", shop.targets.branch, 0), 1},
                          {listProductRequest("last page", shop.targets.branch, products - 25), 1},
                          {listProductRequest("past the end", shop.targets.branch, products), 1},
                          {listPurchaseOrdersRequest("orders", shopYearStart, shopYearEnd, 0), 1},
                          {insertPurchaseOrderRequest(shop.targets), 1},
                          {insertSalesOrderRequest(shop.targets), 1},
                          {messagePollRequest(), 1}});
    // 2 sessions of 80 requests give the expected 160, and each session logs in once.
    load.requestsPerSession = 80;
    const LoadResult result = runLoad(load, loginSessions(BenchServer::adminId(), server.adminPassword()));
    EXPECT_EQ(result.sessionsLost, 0);
    EXPECT_EQ(result.requests(), 160u);
    for (const KindResult &kind : result.kinds) EXPECT_EQ(kind.failures, 0u) << kind.name;
    EXPECT_EQ(result.logins.latency.count(), 2u);
}

TEST_F(ShopServerTest, AWrongPasswordLosesTheSession) {
    BenchServer server;
    const BenchShop shop = server.generate(smallShop);
    server.start(1);
    LoadPlan load = plan(server, 1, {{messagePollRequest(), 1}});
    // The failed login loses the session before it sends any request.
    const LoadResult result = runLoad(load, loginSessions(BenchServer::adminId(), "not the password"));
    EXPECT_EQ(result.sessionsLost, 1);
    EXPECT_EQ(result.requests(), 0u);
}

TEST_F(ShopServerTest, SessionsBeyondThePoolWaitTheirTurn) {
    BenchServer server;
    const BenchShop shop = server.generate(smallShop);
    server.start(2);
    // Pool of 2 against 9 sessions without logging in first: every session must still finish its
    // 15 requests, 135 in all.
    LoadPlan load = plan(server, 9, {{messagePollRequest(), 2}, {insertSalesOrderRequest(shop.targets, 3), 1}});
    load.loginBeforeStart = false;
    load.requestsPerSession = 15;
    const LoadResult result = runLoad(load, loginSessions(BenchServer::adminId(), server.adminPassword()));
    EXPECT_EQ(result.sessionsLost, 0);
    EXPECT_EQ(result.sessionsDone, 9);
    EXPECT_EQ(result.requests(), 135u);
    EXPECT_EQ(result.failures(), 0u);
}

// Everything a purchase order changes, as text to compare.
std::string stockState() {
    // Each row is written as column texts followed by '|', one line per row. The ORDER BY clauses
    // fix the row order, so two databases compare as plain strings.
    std::ostringstream state;
    const auto dump = [&](const char *sql) {
        SqlStatement rows(serverDatabase, sql);
        while (rows.step()) {
            for (int c = 0; c < rows.columnCount(); ++c) state << rows.columnText(c) << '|';
            state << '\n';
        }
    };
    dump("SELECT oid, quantity, averageCost, purchaseCost FROM Product ORDER BY oid");
    dump("SELECT product, branch, position, quantity FROM BranchInfo ORDER BY product, branch");
    dump("SELECT oid, poId FROM Branch ORDER BY oid");
    dump("SELECT id, supplier, branch, cancel, payDate, remark FROM PO ORDER BY oid");
    dump("SELECT position, price, quantity, product FROM PItem ORDER BY po, position");
    return state.str();
}

std::vector<PO> someOrders(const ShopTargets &shop) {
    // A fixed seed makes each call return the same 12 ten-line orders, so both paths store
    // identical input.
    std::mt19937 random(7);
    std::vector<PO> orders;
    for (int i = 0; i < 12; ++i) orders.push_back(randomPurchaseOrder(shop, random, 10));
    return orders;
}

TEST_F(ShopServerTest, TheEngineBaselineStoresAnOrderAsTheServerDoes) {
    std::string throughServer;
    {
        BenchServer server;
        const BenchShop shop = server.generate(smallShop);
        server.start(1);
        WWWconnection client;
        client.transferTimeout = 10s;
        std::string error;
        ASSERT_TRUE(client.connectToServer(server.address(), {1, 0ms}, error)) << error;
        SessionContext session;
        ASSERT_TRUE(loginSessions(BenchServer::adminId(), server.adminPassword()).open(client, session));
        for (const PO &order : someOrders(shop.targets)) {
            putText(client, "PO");
            packPOHeader(order, client);
            putInt32(client, static_cast<std::int32_t>(order.pItems.size()));
            for (const PItem &line : order.pItems) packPItem(line, client);
            ASSERT_TRUE(sendRequest(client, Insert));
            ASSERT_TRUE(receivePacket(client));
            ASSERT_GE(getInt32(client), 0);
        }
        // The server stops before stockState reads serverDatabase.
        server.stop();
        throughServer = stockState();
    }
    BenchServer server;
    // A fresh shop from the same size; the comparison relies on it matching the first one.
    const BenchShop shop = server.generate(smallShop);
    {
        EnginePurchaseOrders engine(server.databasePath());
        for (const PO &order : someOrders(shop.targets)) engine.insert(order);
        PO missingSupplier = someOrders(shop.targets).front();
        // A supplier id absent from the shop makes the engine insert throw.
        missingSupplier.supplier = 999999;
        EXPECT_THROW(engine.insert(missingSupplier), std::runtime_error);
    }
    // The engine is closed at the end of its block before the state is read.
    EXPECT_EQ(stockState(), throughServer);
}

}  // namespace
