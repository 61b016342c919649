// The request path every client window uses: bodies built before sending,
// texts without a Big5 form, and failures of the transport or the reply.
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/request_wait.h"
#include "client/shell/session/server_session.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/session/session_requests.h"
#include "common/protocol/wire_values.h"
#include "common/wire/category_forms.h"
#include "common/wire/employee_forms.h"
#include "tests/client_support/scripted_peer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// One attempt and no pause between attempts, so a refused connect fails at once instead of
// retrying.
const ConnectOptions once{1, std::chrono::milliseconds(0)};

// Fails the test with the connect error text when the connection cannot be made.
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
    // A text that has a Big5 form goes in first, so the length taken after it shows that a later
    // refusal keeps what was already built.
    request.putText("好", "編號");
    const std::uint32_t before = request.bodyLength();
    try {
        // The field label, not the text, is what UnsendableText reports back.
        request.putText("名稱 😀", "名稱");
        FAIL() << "an emoji has no Big5 form";
    } catch (const UnsendableText &error) {
        EXPECT_EQ(error.field(), "名稱");
    }
    EXPECT_EQ(request.bodyLength(), before) << "nothing of the refused text stays in the body";

    Employee employee;
    employee.name = "A\xF0\x9F\x98\x80";
    // A record packer hits the same check: one unsendable field in the employee's name refuses the
    // whole record under the record's label.
    EXPECT_THROW(ClientRequest(Insert, "Employee").putRecord(packEmployee, employee, "員工"), UnsendableText);
    // The refusal comes while the body is built, before anything is sent, so the peer sees no
    // request and the socket stays open.
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(peer.requests().size(), 0u);
}

TEST(ClientRequest, ExchangeSendsTheBuiltBodyAfterTheCode) {
    ScriptedPeer peer;
    peer.answer(replyBody([](WWWconnection &b) { putInt32(b, 3); }));
    WWWconnection connection;
    connectTo(connection, peer);

    // The peer's reply carries the int32 3, which comes back as the message count.
    EXPECT_EQ(newMessageCount(connection, 0x01020304), 3);
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0].code, Get);
    // The body is the null-terminated text EmpMsgCheck followed by the oid in little-endian order:
    // 0x01020304 goes out as 4, 3, 2, 1.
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
    // Each case leaves the reply short of what the list needs: no reply at all, a count of two
    // with no rows, a row whose fields stop early, a text field with bytes that are not Big5, or a
    // frame header that announces nine bytes when one follows.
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
        // The failed request's bytes are gone from the output buffer, so nothing of it rides along
        // with a later request.
        EXPECT_EQ(connection.outputUsed, 0u);
        EXPECT_THROW(listCodeRows(connection, "Branch"), ConnectionLost) << "no socket: nothing is sent";
        EXPECT_EQ(peer.requests().size(), 1u);
    }
}

// The peer's scripts are taken in order: the first connection meets the drop, and the one opened
// by connecting again gets a count of 0, so the same connection object works again after a
// failure.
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

// Builds a reply body whose first int32 is the status; `rest` may append further fields and is
// skipped when empty, which is its default.
Bytes statusThen(std::int32_t status, const std::function<void(WWWconnection &)> &rest = {}) {
    return replyBody([&](WWWconnection &b) {
        putInt32(b, status);
        if (rest) rest(b);
    });
}

// Packs a complete branch record, the shape a successful Get of a branch carries after Ok.
void packTestBranch(WWWconnection &b) {
    Branch branch;
    branch.id = "B1";
    branch.name = "總店";
    packBranch(branch, b);
}

// Inserts an empty category and returns the reply status as read, so the cases can check which
// statuses an insert accepts.
std::int32_t insertStatus(WWWconnection &connection) {
    ClientRequest request(Insert, "ProductCategory");
    request.putRecord(packProductCategory, ProductCategory{}, "類別");
    return replyStatus(connection, request);
}

std::int32_t updateStatus(WWWconnection &connection) {
    ClientRequest request(Update, "ProductCategory");
    // An update sends the oid 5 before the record, and its reply is a status rather than an oid.
    request.putInt32(5).putRecord(packProductCategory, ProductCategory{}, "類別");
    return replyStatus(connection, request);
}

// Replies a faulty network or a mismatched server gives: each one is a lost
// connection (socket closed), none reads as a refusal or "not found".
TEST(ClientRequest, RepliesTheRequestCannotTrustAreALostConnection) {
    // By default a case asks for branch 5; framed false sends the reply bytes as they are and
    // keeps the peer's socket open, so the read ends only at the transfer time-out.
    struct Case {
        const char *what;
        Bytes reply;
        std::function<void(WWWconnection &)> request = [](WWWconnection &c) { getBranch(c, 5); };
        bool framed = true;
    };
    // Every reply here holds bytes the client can frame but cannot match to the request, so none
    // may be read as a refusal or as a missing record.
    const std::vector<Case> cases = {
        {"short: the record cut off", statusThen(Ok, [](WWWconnection &b) { putText(b, "B1"); })},
        {"extra bytes after the record", statusThen(Ok, [](WWWconnection &b) {
             packTestBranch(b);
             putInt32(b, 9);
         })},
        {"bytes after a refusal that are no text", statusThen(Refused, [](WWWconnection &b) { putInt32(b, 7); })},
        {"a status no request has", statusThen(-7)},
        {"NotFound, which a Get never answers", statusThen(NotFound)},
        {"an oid where Ok and a record are expected", statusThen(5, packTestBranch)},
        {"an empty body", {}},
        {"a length that never completes", {100, 0, 0, 0, 1, 2, 3}, [](WWWconnection &c) { getBranch(c, 5); }, false},
        {"Ok where an insert gives an oid", statusThen(Ok), [](WWWconnection &c) { insertStatus(c); }},
        {"an oid where an update gives a status", statusThen(12), [](WWWconnection &c) { updateStatus(c); }},
        {"a count with a row too many", replyBody([](WWWconnection &b) {
             putInt32(b, 0);
             putInt32(b, 5);
         }), [](WWWconnection &c) { listCodeRows(c, "Branch"); }},
        {"a negative count (a status) where the categories go",
         replyBody([](WWWconnection &b) { putInt32(b, Refused); }),
         [](WWWconnection &c) { listCodeRows(c, "CustomerCategory"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer;
        c.framed ? peer.answer(c.reply) : peer.answerRawAndStay(c.reply);
        WWWconnection connection;
        // 300 milliseconds bounds the unframed case; the default transfer time-out is far longer.
        connection.transferTimeout = std::chrono::milliseconds(300);
        connectTo(connection, peer);
        try {
            c.request(connection);
            ADD_FAILURE() << "the reply was taken as an answer";
        } catch (const ConnectionLost &lost) {
            EXPECT_TRUE(lost.requestSent()) << "the server may have carried the request out";
        }
        EXPECT_FALSE(connection.isConnected());
    }
}

// Two replies arrive for one request: the count 2 is read, and the branch reply behind it is still
// waiting when the next request begins.
TEST(ClientRequest, AReplyNobodyAskedForLosesTheConnectionBeforeTheNextRequest) {
    ScriptedPeer peer;
    Bytes twoReplies = framed(statusThen(2));
    const Bytes extra = framed(statusThen(Ok, packTestBranch));
    twoReplies.insert(twoReplies.end(), extra.begin(), extra.end());
    // Both frames go out in one raw write with the socket kept open, so the second lies unread
    // after the first request completes.
    peer.answerRawAndStay(twoReplies);
    WWWconnection connection;
    connectTo(connection, peer);

    EXPECT_EQ(newMessageCount(connection, 1), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the extra reply is in
    try {
        getBranch(connection, 5);
        ADD_FAILURE() << "the extra reply was read as the branch";
    } catch (const ConnectionLost &lost) {
        // The stray bytes are found before the Get is written, so the request counts as not sent.
        EXPECT_FALSE(lost.requestSent());
    }
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(peer.requests().size(), 1u) << "nothing more was sent";
}

// A refusal may be followed by a text: the Get returns no branch, the insert returns Refused, and
// the third request still gets its count of 0 on the same socket, unlike trailing bytes after a
// refusal that are no text, which lose the connection.
TEST(ClientRequest, ARefusalMayCarryATextAndTheSessionGoesOn) {
    ScriptedPeer peer;
    peer.answer(statusThen(Refused, [](WWWconnection &b) { putText(b, "無法更改."); }));
    peer.answer(statusThen(Refused, [](WWWconnection &b) { putText(b, "數量或金額超出範圍."); }));
    peer.answer(statusThen(0));
    WWWconnection connection;
    connectTo(connection, peer);
    EXPECT_FALSE(getBranch(connection, 5));
    EXPECT_EQ(insertStatus(connection), Refused);
    EXPECT_EQ(newMessageCount(connection, 1), 0);
    EXPECT_TRUE(connection.isConnected());
}

// A wait box that counts how often the waiting request looks at it and
// cancels at the `lastLook` (3rd by default) or, given `notes`, at the first
// look after a login note.
class CountingWaitBox : public RequestWaitBox {
public:
    // `looks` is a counter owned by the test and read after the request ends; a null `notes` turns
    // the note check off.
    CountingWaitBox(int &looks, std::function<void()> meanwhile, int *notes = nullptr, int lastLook = 3)
        : looks_(looks), meanwhile_(std::move(meanwhile)), notes_(notes), lastLook_(lastLook) {}
    // `meanwhile`, when set, runs on every look, the cancelling one included. With lastLook 3 the
    // looks go 1, 2, 3 and return true, true, false; once a note has been shown, the very next
    // look returns false.
    bool keepWaiting() override {
        if (meanwhile_) meanwhile_();
        return ++looks_ < lastLook_ && !(notes_ && *notes_ > 0);
    }
    void showLoginNote() override {
        if (notes_) ++*notes_;
    }

private:
    int &looks_;
    std::function<void()> meanwhile_;
    int *notes_;
    int lastLook_;
};

class RequestWaitTest : public ::testing::Test {
protected:
    // The factories capture test locals by reference, so the default settings are put back before
    // those locals go out of scope and before another test makes a request.
    void TearDown() override { setRequestWait({}); }
};

TEST_F(RequestWaitTest, AReplyThatNeverCompletesIsCancelledFromTheWaitBox) {
    ScriptedPeer peer;
    peer.answerRawAndStay({100, 0, 0, 0, 1, 2, 3});
    WWWconnection connection;  // the transfer time-out stays at 180 seconds
    connectTo(connection, peer);

    int opened = 0, looks = 0;
    bool waitingSeen = false;
    // The box opens after 20 ms of waiting and is looked at every 5 ms; its third look cancels.
    setRequestWait({std::chrono::milliseconds(20), std::chrono::milliseconds(5), [&] {
                        ++opened;
                        return std::make_unique<CountingWaitBox>(looks, [&] {
                            // What a timer would do while the box runs the event loop.
                            waitingSeen = requestInProgress();
                            // A second request made while one waits is turned away with
                            // ConnectionLost without being sent.
                            EXPECT_THROW(newMessageCount(connection, 1), ConnectionLost);
                            EXPECT_TRUE(connection.isConnected()) << "the waiting request's socket is left alone";
                        });
                    }});
    try {
        getBranch(connection, 5);
        ADD_FAILURE() << "a cut reply was read";
    } catch (const ConnectionLost &lost) {
        EXPECT_TRUE(lost.requestSent());
    }
    // One box served the whole wait and cancelled on its third look; the cancelled request closed
    // its socket and cleared the in-progress flag.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(looks, 3);
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(peer.requests().size(), 1u);
    EXPECT_FALSE(requestInProgress());
}

TEST_F(RequestWaitTest, ConnectingWaitsInTheBoxWhoseCancelEndsTheAttempts) {
    std::string address;
    {
        // The peer goes out of scope here, so its address has nobody listening and each attempt is
        // refused.
        ScriptedPeer closed;
        address = closed.address();
    }
    int opened = 0, looks = 0;
    bool waitingSeen = false;
    setRequestWait({std::chrono::milliseconds(20), std::chrono::milliseconds(5), [&] {
                        ++opened;
                        return std::make_unique<CountingWaitBox>(looks, [&] { waitingSeen = requestInProgress(); });
                    }});
    WWWconnection connection;
    std::string error;
    // Refused five times with five seconds between: twenty seconds without the box.
    EXPECT_FALSE(connectWithWait(connection, address, {5, std::chrono::seconds(5)}, error));
    EXPECT_EQ(error, "connecting was given up");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(looks, 3);
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(requestInProgress());
    EXPECT_EQ(connection.transferWait, nullptr);
    EXPECT_FALSE(connection.isConnected());
}

// A reply that keeps arriving a byte at a time (a million announced) still
// opens the box on time, and its 取消 ends the wait; without the box the
// read would go on until the time-out.
TEST_F(RequestWaitTest, AReplyTricklingInStillOpensTheBox) {
    ScriptedPeer peer;
    // The first four bytes announce 1,000,000 (0x000F4240, little-endian); the million bytes of 7
    // after them, sent one per 2 ms, would take over half an hour to arrive.
    Bytes reply = {0x40, 0x42, 0x0F, 0x00};
    reply.resize(reply.size() + 1000000, 7);
    peer.answerPaced(reply, 1, std::chrono::milliseconds(2));
    WWWconnection connection;
    // Ten seconds is long beside the box's cancel, yet it ends the read if the box never cancels.
    connection.transferTimeout = std::chrono::seconds(10);
    connectTo(connection, peer);
    int opened = 0, looks = 0;
    // Looks far apart, bytes close together: the peer is never silent for
    // a whole look's interval.
    setRequestWait({std::chrono::milliseconds(30), std::chrono::milliseconds(200), [&] {
                        ++opened;
                        return std::make_unique<CountingWaitBox>(looks, nullptr);
                    }});
    try {
        getBranch(connection, 5);
        ADD_FAILURE() << "a reply that never completes was read";
    } catch (const ConnectionLost &) {
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(looks, 3) << "cancelled from the box, not ended by the time-out";
    EXPECT_FALSE(connection.isConnected());
}

// A login the server keeps waiting (it serves its most clients) has the box
// add its note, once; other requests that wait as long never do.
TEST_F(RequestWaitTest, ALoginThatWaitsLongSaysWhyInTheBox) {
    for (const bool login : {true, false}) {
        SCOPED_TRACE(login ? "login" : "another request");
        ScriptedPeer peer;
        // No reply bytes and the socket stays open, so every request waits until the box cancels.
        peer.answerRawAndStay({});
        int looks = 0, notes = 0;
        // Forty looks five milliseconds apart: well past the note's time.
        RequestWaitSettings settings{std::chrono::milliseconds(20), std::chrono::milliseconds(5), [&] {
                                         // With the cancel put off to the fortieth look, an
                                         // earlier stop can only come from the note.
                                         return std::make_unique<CountingWaitBox>(looks, nullptr, &notes, 40);
                                     }};
        settings.loginNoteAfter = std::chrono::milliseconds(60);
        setRequestWait(settings);
        ServerSession session(once);
        if (login) {
            // A cancelled login reports cannotConnect, the same as any network failure.
            EXPECT_EQ(session.login(peer.address(), {"CLERK", "PW", 0}).status, LoginStatus::cannotConnect);
            EXPECT_EQ(notes, 1);
            EXPECT_GT(looks, 1) << "the box was there before its note";
            EXPECT_LT(looks, 40) << "取消 after the note ended the wait";
        } else {
            connectTo(session.connection(), peer);
            EXPECT_THROW(getBranch(session.connection(), 5), ConnectionLost);
            EXPECT_EQ(notes, 0);
            EXPECT_EQ(looks, 40);
        }
        EXPECT_FALSE(session.isConnected());
    }
}

TEST_F(RequestWaitTest, AQuickReplyOpensNoBox) {
    ScriptedPeer peer;
    peer.answer(statusThen(4));
    WWWconnection connection;
    connectTo(connection, peer);
    int opened = 0;
    setRequestWait({std::chrono::seconds(2), std::chrono::milliseconds(5), [&] {
                        ++opened;
                        // The factory returns no box; it must never be called, since the reply
                        // arrives well before the two-second opening delay.
                        return std::unique_ptr<RequestWaitBox>();
                    }});
    EXPECT_EQ(newMessageCount(connection, 1), 4);
    EXPECT_EQ(opened, 0);
}

}  // namespace
