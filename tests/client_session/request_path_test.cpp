// The request path every client window uses: bodies built before sending,
// texts without a Big5 form, and failures of the transport or the reply.
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/session/session_requests.h"
#include "common/protocol/wire_values.h"
#include "common/wire/employee_forms.h"
#include "tests/client_support/scripted_peer.h"

#include <gtest/gtest.h>

namespace {

const ConnectOptions once{1, std::chrono::milliseconds(0)};

void connectTo(WWWconnection &connection, const ScriptedPeer &peer) {
    std::string error;
    ASSERT_TRUE(connection.connectToServer(peer.address(), once, error)) << error;
}

TEST(ClientRequest, TextWithoutBig5FormNamesItsFieldAndLeavesTheConnectionAlone) {
    ScriptedPeer peer;
    WWWconnection connection;
    connectTo(connection, peer);
    putInt32(connection, 77);  // bytes some other code left behind must not matter either

    ClientRequest request(Insert, "Supplier");
    request.putText("好", "編號");
    const std::uint32_t before = request.bodyLength();
    try {
        request.putText("名稱 😀", "名稱");
        FAIL() << "an emoji has no Big5 form";
    } catch (const UnsendableText &error) {
        EXPECT_EQ(error.field(), "名稱");
    }
    EXPECT_EQ(request.bodyLength(), before) << "nothing of the refused text stays in the body";

    Employee employee;
    employee.name = "A\xF0\x9F\x98\x80";
    EXPECT_THROW(ClientRequest(Insert, "Employee").putRecord(packEmployee, employee, "員工"), UnsendableText);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(peer.requests().size(), 0u);
}

TEST(ClientRequest, ExchangeSendsTheBuiltBodyAfterTheCode) {
    ScriptedPeer peer;
    peer.answer(replyBody([](WWWconnection &b) { putInt32(b, 3); }));
    WWWconnection connection;
    connectTo(connection, peer);

    EXPECT_EQ(newMessageCount(connection, 0x01020304), 3);
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0].code, Get);
    const Bytes expected = {'E', 'm', 'p', 'M', 's', 'g', 'C', 'h', 'e', 'c', 'k', 0, 4, 3, 2, 1};
    EXPECT_EQ(peer.requests()[0].body, expected);
}

// Every way the transport or the reply can fail is a lost connection: the
// socket is closed and no status is made up.
TEST(ClientRequest, FailuresCloseTheSocketAndThrowConnectionLost) {
    struct Case {
        const char *what;
        std::function<void(ScriptedPeer &)> script;
    };
    const std::vector<Case> cases = {
        {"dropped before the reply", [](ScriptedPeer &p) { p.drop(); }},
        {"count without its rows", [](ScriptedPeer &p) { p.answer(replyBody([](WWWconnection &b) { putInt32(b, 2); })); }},
        {"row cut short",
         [](ScriptedPeer &p) {
             p.answer(replyBody([](WWWconnection &b) {
                 putInt32(b, 1);
                 putInt32(b, 5);
                 putText(b, "B1");
             }));
         }},
        {"text that is not Big5",
         [](ScriptedPeer &p) {
             p.answer(replyBody([](WWWconnection &b) {
                 putInt32(b, 1);
                 putInt32(b, 5);
                 putString(b, "\xFF\xFF");
                 putText(b, "x");
             }));
         }},
        {"frame shorter than it says", [](ScriptedPeer &p) { p.answerRaw({9, 0, 0, 0, 1}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer;
        c.script(peer);
        WWWconnection connection;
        connectTo(connection, peer);
        EXPECT_THROW(listCodeRows(connection, "Branch"), ConnectionLost);
        EXPECT_FALSE(connection.isConnected());
        EXPECT_EQ(connection.outputUsed, 0u);
        EXPECT_THROW(listCodeRows(connection, "Branch"), ConnectionLost) << "no socket: nothing is sent";
        EXPECT_EQ(peer.requests().size(), 1u);
    }
}

TEST(ClientRequest, ReconnectingClearsTheFailedState) {
    ScriptedPeer peer;
    peer.drop();
    peer.answer(replyBody([](WWWconnection &b) { putInt32(b, 0); }));
    WWWconnection connection;
    connectTo(connection, peer);
    EXPECT_THROW(newMessageCount(connection, 1), ConnectionLost);
    connectTo(connection, peer);
    EXPECT_EQ(newMessageCount(connection, 1), 0);
}

}  // namespace
