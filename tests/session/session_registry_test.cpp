/*
 * Runs a TestServer and checks its list of logged-in staff. Rows belong to sessions, so a logout,
 * a dropped socket, an idle timeout and a deleted employee each remove only the row of the session
 * that ended. The last test installs a ServerObserver through the process-wide setServerObserver.
 * It checks that the observer gets escaped log lines and the list size after each add and remove,
 * and nothing once it is cleared.
 */
#include "common/records/record_access.h"
#include "server/session/server_events.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

namespace {

// Keeps row order so the tests can tell which of two rows with the same oid left.
std::vector<std::int32_t> oids(const std::vector<LoginRow> &rows) {
    std::vector<std::int32_t> out;
    for (const LoginRow &row : rows) out.push_back(row.oid);
    return out;
}

TEST(LoggedInStaff, EachSessionEndRemovesTheRowOfThatSession) {
    TestServer server;
    const std::int32_t admin = server.adminOid();
    const std::int32_t clerk = server.addEmployee("CLERK", "PASS1");

    auto first = server.login();
    auto other = server.login("CLERK", "PASS1");
    auto second = server.login();
    // Admin logged in twice, so the same oid appears in two rows, listed in login order.
    EXPECT_EQ(oids(server.logins()), (std::vector<std::int32_t>{admin, clerk, admin}));

    // The later session of the same employee logs out: its own row goes,
    // not the first row with that oid.
    ASSERT_TRUE(sendLogout(*second));
    EXPECT_TRUE(serverClosed(*second));
    // Rows go only after the server ends the session, so the test waits for the count instead of
    // reading the list at once.
    ASSERT_TRUE(server.waitForLogins(2));
    EXPECT_EQ(oids(server.logins()), (std::vector<std::int32_t>{admin, clerk}));

    // A client that vanishes loses its row when its session ends.
    first->closeSocket();
    ASSERT_TRUE(server.waitForLogins(1));
    EXPECT_EQ(oids(server.logins()), (std::vector<std::int32_t>{clerk}));
}

TEST(LoggedInStaff, RowGoesEvenWhenTheEmployeeWasDeletedMeanwhile) {
    TestServer server;
    const std::int32_t clerk = server.addEmployee("CLERK", "PASS1");
    auto connection = server.login("CLERK", "PASS1");
    // Deletes the employee between login and logout; removal must not depend on finding the
    // employee record.
    server.withDatabase([&](zelboDatabase &db) {
        Employee record;
        ASSERT_TRUE(loadRecord(db, clerk, record));
        removeRecord(db, record);
    });
    ASSERT_TRUE(sendLogout(*connection));
    EXPECT_TRUE(serverClosed(*connection));
    EXPECT_TRUE(server.waitForLogins(0));
}

TEST(LoggedInStaff, LogoutBeforeLoginKeepsTheConnection) {
    TestServer server;
    auto connection = server.connect();
    ASSERT_TRUE(sendLogout(*connection));
    // The connection survives the early logout: a login on it afterwards is accepted and adds a
    // row.
    EXPECT_GE(sendLogin(*connection, "ADMIN", server.adminPassword()).status, 1);
    EXPECT_EQ(server.logins().size(), 1u);
}

TEST(LoggedInStaff, IdleSessionIsLoggedOutWhenItTimesOut) {
    TestServerOptions options;
    options.idleTimeout = std::chrono::milliseconds(200);
    TestServer server(options);
    auto connection = server.login();
    EXPECT_EQ(server.logins().size(), 1u);
    // With a 200 ms idle timeout, the row goes without any client action, and the server closes
    // the connection.
    EXPECT_TRUE(server.waitForLogins(0));
    EXPECT_TRUE(serverClosed(*connection));
}

class CountingObserver : public ServerObserver {
public:
    std::vector<std::string> lines;
    std::vector<size_t> counts;
    void logLine(const std::string &line) override { lines.push_back(line); }
    void loginsChanged(const std::vector<LoginRow> &rows) override { counts.push_back(rows.size()); }
};

TEST(ServerEvents, ObserverGetsLogLinesAndEveryChangeOfTheList) {
    CountingObserver observer;
    setServerObserver(&observer);
    int session = 0;
    // The address of a local int serves only as the session key; add and remove must pass the same
    // pointer.
    serverLogins().add(&session, {1, "t", "n", "ip"});
    serverLog("line one\nforged line");
    serverLogins().remove(&session);
    setServerObserver(nullptr);
    serverLog("not seen");

    // The newline arrives escaped, so one serverLog call gives the observer one line.
    EXPECT_EQ(observer.lines, (std::vector<std::string>{"line one\\x0Aforged line"}));
    // One count per change: 1 after add and 0 after remove. Nothing is reported after the observer
    // is cleared.
    EXPECT_EQ(observer.counts, (std::vector<size_t>{1, 0}));
}

}  // namespace
