// Login, reconnect and the main window's requests against a real server and
// against a scripted peer for the replies a real server does not give.
#include "client/shell/session/server_session.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/category_forms.h"
#include "common/wire/employee_forms.h"
#include "server/app/logic/server_handlers.h"
#include "tests/client_support/scripted_peer.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

namespace {

// One connect attempt with no pause, so an unreachable address fails at once.
const ConnectOptions once{1, std::chrono::milliseconds(0)};

// A test server with the full set of server handlers registered.
TestServer fullServer() { return TestServer({registerServerHandlers}); }

// Inserts a branch as the admin over the raw transport: the table name, then the packed branch,
// and the reply's int32 is the new branch's oid. Throws when sending or receiving fails.
std::int32_t addBranch(TestServer &server, const std::string &id, const std::string &name) {
    auto admin = server.login();
    Branch branch;
    branch.id = id;
    branch.name = name;
    putText(*admin, "Branch");
    packBranch(branch, *admin);
    if (!sendRequest(*admin, Insert) || !receivePacket(*admin)) throw std::runtime_error("insert failed");
    return getInt32(*admin);
}

TEST(ServerSession, LoginBodyIsVersionComputerIdAndPassword) {
    ScriptedPeer peer;
    peer.answer(replyBody([](WWWconnection &b) { putInt32(b, Refused); }));
    ServerSession session(once);
    EXPECT_EQ(session.login(peer.address(), {"ADMIN", "KTRVO", 0x12345678}).status, LoginStatus::refused);
    ASSERT_TRUE(peer.waitForRequests(1));
    const ReceivedRequest login = peer.requests()[0];
    EXPECT_EQ(login.code, Login);
    // The version comes first as a little-endian int32, then the computer id 0x12345678 as 78 56
    // 34 12, then the id and the password, each null-terminated.
    const Bytes expected = {11, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 'A', 'D', 'M', 'I', 'N', 0, 'K', 'T', 'R', 'V', 'O', 0};
    EXPECT_EQ(login.body, expected);
    // A refused login does not keep the socket.
    EXPECT_FALSE(session.isConnected());
}

TEST(ServerSession, LoginOutcomes) {
    struct Case {
        const char *what;
        std::function<void(ScriptedPeer &)> script;
        LoginStatus expected;
    };
    // A positive status without the employee record behind it counts as a failed connection, not a
    // refusal.
    const std::vector<Case> cases = {
        {"version mismatch", [](ScriptedPeer &p) { p.answer(replyBody([](WWWconnection &b) { putInt32(b, VersionMismatch); })); },
         LoginStatus::versionMismatch},
        {"refused", [](ScriptedPeer &p) { p.answer(replyBody([](WWWconnection &b) { putInt32(b, Refused); })); },
         LoginStatus::refused},
        // A network failure is never a wrong password.
        {"dropped", [](ScriptedPeer &p) { p.drop(); }, LoginStatus::cannotConnect},
        {"oid without the employee", [](ScriptedPeer &p) { p.answer(replyBody([](WWWconnection &b) { putInt32(b, 7); })); },
         LoginStatus::cannotConnect},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer;
        c.script(peer);
        ServerSession session(once);
        EXPECT_EQ(session.login(peer.address(), {"ADMIN", "KTRVO", 0}).status, c.expected);
        EXPECT_FALSE(session.isConnected());
    }
}

TEST(ServerSession, NobodyListeningCannotConnect) {
    std::string address;
    {
        // The peer closes when this scope ends, leaving its address with nobody listening.
        ScriptedPeer closed;
        address = closed.address();
    }
    ServerSession session(once);
    EXPECT_EQ(session.login(address, {"ADMIN", "KTRVO", 0}).status, LoginStatus::cannotConnect);
}

TEST(ServerSession, IdWithoutBig5FormIsRefusedBeforeConnecting) {
    ScriptedPeer peer;
    ServerSession session(once);
    // The id is checked for a Big5 form before any connect, so the session stays disconnected.
    EXPECT_THROW(session.login(peer.address(), {"A😀", "KTRVO", 0}), UnsendableText);
    EXPECT_FALSE(session.isConnected());
}

TEST(ServerSession, LoginLoadsWhatTheMainWindowShows) {
    TestServer server = fullServer();
    const std::int32_t north = addBranch(server, "N1", "北區倉");
    const std::int32_t south = addBranch(server, "S1", "南區倉");
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "陳小明";
    clerk.branch = south;
    // Permission bits are stored and read back unchanged through getEmployee.
    clerk.permission = 0x13;
    clerk.insertPermission = 1;
    const std::int32_t clerkOid = server.addEmployee(clerk, "PW1");

    ServerSession session(once);
    const LoginResult result = session.login(server.address(), {"CLERK", "PW1", 0});
    ASSERT_EQ(result.status, LoginStatus::accepted);
    EXPECT_EQ(result.employeeOid, clerkOid);

    WWWconnection &connection = session.connection();
    const std::optional<Employee> employee = getEmployee(connection, clerkOid);
    ASSERT_TRUE(employee);
    EXPECT_EQ(employee->name, "陳小明");
    EXPECT_EQ(employee->permission, 0x13);
    EXPECT_EQ(employee->oid, clerkOid);
    const std::optional<Branch> branch = getBranch(connection, employee->branch);
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->name, "南區倉");
    // An oid with no branch gives an empty result, not a lost connection.
    EXPECT_FALSE(getBranch(connection, 99999));

    ClientState state;
    reloadBranches(connection, state);
    // Branches come back in the order they were added, with oids and names at matching positions.
    EXPECT_EQ(state.branchOids, (std::vector<std::int32_t>{north, south}));
    EXPECT_EQ(state.branchNames, (std::vector<std::string>{"北區倉", "南區倉"}));
    EXPECT_TRUE(listCodeRows(connection, "ProductCategory").empty());
    EXPECT_EQ(newMessageCount(connection, clerkOid), 0);
}

TEST(ServerSession, WrongPasswordIsRefused) {
    TestServer server = fullServer();
    ServerSession session(once);
    EXPECT_EQ(session.login(server.address(), {"ADMIN", "WRONG", 0}).status, LoginStatus::refused);
}

TEST(ServerSession, ReconnectLogsTheOldSessionOutAndUsesTheChangedPassword) {
    ScriptedPeer peer;
    // A positive status (here 4) accepts; the employee record and the company name follow. Both
    // logins get this same reply.
    const Bytes accepted = replyBody([](WWWconnection &b) {
        putInt32(b, 4);
        packEmployeeWithoutPassword(Employee{}, b);
        putText(b, "公司");
    });
    peer.answer(accepted);
    peer.answer(accepted);
    ServerSession session(once);
    const LoginResult first = session.login(peer.address(), {"ADMIN", "KTRVO", 5});
    ASSERT_EQ(first.status, LoginStatus::accepted);
    EXPECT_EQ(first.companyName, "公司");

    session.passwordChanged("NEWPW");
    EXPECT_EQ(session.reconnect().status, LoginStatus::accepted);
    ASSERT_TRUE(peer.waitForRequests(3));
    const auto requests = peer.requests();
    // Reconnect first logs out on the old connection (number 1), then logs in on a new one (number
    // 2).
    EXPECT_EQ(requests[1].code, Logout);
    EXPECT_EQ(requests[1].connectionNumber, 1);
    EXPECT_EQ(requests[2].code, Login);
    EXPECT_EQ(requests[2].connectionNumber, 2);
    const Bytes tail = {'A', 'D', 'M', 'I', 'N', 0, 'N', 'E', 'W', 'P', 'W', 0};
    // Comparing from the end checks that the new login body ends with the id and the changed
    // password.
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), requests[2].body.rbegin()));
}

TEST(ServerSession, ReconnectAfterALostConnectionLogsInAgain) {
    TestServer server = fullServer();
    ServerSession session(once);
    ASSERT_EQ(session.login(server.address(), {"ADMIN", server.adminPassword(), 0}).status, LoginStatus::accepted);
    // Shutting the socket down on the client side makes the next request fail the way a lost
    // network would.
    session.connection().socket->shutdown();  // the network goes away
    EXPECT_THROW(newMessageCount(session.connection(), server.adminOid()), ConnectionLost);
    EXPECT_FALSE(session.isConnected());
    // Reconnect logs in again with the stored id and password, and requests work on the new
    // connection.
    EXPECT_EQ(session.reconnect().status, LoginStatus::accepted);
    EXPECT_EQ(newMessageCount(session.connection(), server.adminOid()), 0);
}

}  // namespace
