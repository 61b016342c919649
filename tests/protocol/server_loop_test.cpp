/*
 * Drives the listener over real sockets to check its session rules: which codes are served before
 * login, how unknown codes, silence, failing handlers and oversized bodies end a session, how
 * pooled connections give back large buffers and reset login state, how clients beyond the pool
 * wait, and how stop winds down. Fixture counters show which handlers ran, and eventually covers
 * counts updated on server threads.
 */
#include "server_fixture.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

void text(WWWconnection &c, const char *value) { putText(c, value); }

}  // namespace

TEST_F(ServerLoopTest, BeforeLoginOnlySendClientLoginAndLogoutAreServed) {
    startServer({});
    auto client = connectClient();
    // Refused after the body is read: the session stays in step.
    for (std::int32_t code : {std::int32_t{Get}, std::int32_t{ChangePassword}, std::int32_t{List}}) {
        SCOPED_TRACE(code);
        // Each of these codes has a handler in the table; request returns true because a Refused
        // reply does come back.
        ASSERT_TRUE(request(*client, code, [](auto &c) { text(c, "Product"); }));
        EXPECT_EQ(getInt32(*client), Refused);
    }
    EXPECT_EQ(passwordChanges_, 0);

    // A download is refused as the raw stream of an empty file.
    ASSERT_TRUE(sendRequest(*client, SendBackup));
    // Preset to -1 so that reading 0 shows the server wrote the size.
    std::int32_t size = -1;
    readRaw(*client, &size, sizeof size);
    EXPECT_EQ(size, 0);

    // A Logout before login has no reply and keeps the session.
    ASSERT_TRUE(sendRequest(*client, Logout));
    // This login succeeding shows the reply-less Logout left the stream in step.
    ASSERT_TRUE(login(*client, 42));
    ASSERT_TRUE(request(*client, Get, [](auto &c) { text(c, "許功蓋"); }));
    EXPECT_EQ(getInt32(*client), Ok);
    EXPECT_EQ(getText(*client), "許功蓋");
    ASSERT_TRUE(request(*client, ChangePassword, [](auto &c) { text(c, "new"); }));
    EXPECT_EQ(passwordChanges_, 1);

    // A slot without a handler refuses even after login.
    ASSERT_TRUE(request(*client, SaveMark, [](auto &c) { text(c, "x"); }));
    EXPECT_EQ(getInt32(*client), Refused);

    // Logout of a logged-in session ends it.
    ASSERT_TRUE(sendRequest(*client, Logout));
    EXPECT_TRUE(sessionEnded(*client));
}

TEST_F(ServerLoopTest, CodesOutsideTheTableEndTheSessionWithoutAReply) {
    startServer({});
    // 12 is past the highest code the test table fills (Logout, 11); -1 and INT32_MAX probe both
    // signed ends.
    for (std::int32_t code : {12, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(code);
        const int logoutsBefore = logouts_;
        auto client = connectClient();
        ASSERT_TRUE(login(*client, 7));
        ASSERT_TRUE(sendRequest(*client, code));
        EXPECT_TRUE(sessionEnded(*client));
        // Logout runs on the server's thread for the ended session, so its count is polled rather
        // than read once.
        EXPECT_TRUE(eventually([&] { return logouts_ == logoutsBefore + 1; }));
    }
}

TEST_F(ServerLoopTest, SilentClientLosesItsSessionAndLogoutCleanUpRuns) {
    ListenerSettings settings;
    // The client logs in and then sends nothing; 50 ms of silence should end its session and run
    // Logout once.
    settings.idleTimeout = 50ms;
    startServer(settings);
    auto client = connectClient();
    ASSERT_TRUE(login(*client, 7));
    EXPECT_TRUE(eventually([&] { return logouts_ == 1; }));
    EXPECT_TRUE(sessionEnded(*client));
}

TEST_F(ServerLoopTest, FailedRequestLeavesOneFailureRecordAndNoneOfItsWrites) {
    startServer({});
    auto other = connectClient();
    ASSERT_TRUE(login(*other, 2));
    ASSERT_TRUE(request(*other, Insert, [](auto &c) { text(c, "kept"); }));

    struct Failure {
        const char *name;
        std::int32_t code;
        std::function<void(WWWconnection &)> body;
    };
    // The first throws after its Probe row is written; the second sends one byte with no NUL, so
    // getText runs past the body.
    const std::vector<Failure> failures = {
        {"handler throws after writing", Insert, [](auto &c) { text(c, "fail"); }},
        {"field runs past the body", Get, [](auto &c) { putInt8(c, 'A'); }},
    };
    int failed = 0;
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        auto client = connectClient();
        ASSERT_TRUE(login(*client, 1));
        // False because the failing session gets no reply before its socket closes.
        EXPECT_FALSE(request(*client, failure.code, failure.body));
        // Stored before the session's socket was closed.
        EXPECT_EQ(count("ZelboException"), ++failed);
        // The other session carries on: the database lock was released.
        ASSERT_TRUE(request(*other, Get, [](auto &c) { text(c, "still here"); }));
        EXPECT_EQ(getInt32(*other), Ok);
    }
    // Only "kept" remains; the row written before the throw is not stored.
    EXPECT_EQ(count("Probe"), 1);
    // The two failed sessions ended; the other client is still logged in.
    EXPECT_TRUE(eventually([&] { return logouts_ == 2; }));
}

TEST_F(ServerLoopTest, OversizedBodyEndsTheSessionWithoutReadingItsBytesAsCodes) {
    startServer({});
    struct Oversized {
        const char *name;
        bool loggedIn;
        std::uint32_t length;
    };
    // The largest length the 32-bit field can hold on a logged-in session, and 5000 bytes before
    // login.
    for (const auto &oversized : std::vector<Oversized>{{"any session, 4 GiB", true, 0xFFFFFFFF},
                                                        {"before login, 5000 bytes", false, 5000}}) {
        SCOPED_TRACE(oversized.name);
        const int loginsBefore = logins_;
        auto client = connectClient();
        if (oversized.loggedIn) {
            ASSERT_TRUE(login(*client, 3));
        }
        // Then a body made of well-formed Login requests.
        putInt32(*client, Get);
        putInt32(*client, static_cast<std::int32_t>(oversized.length));
        // Fills the buffer with 12-byte Login requests (code, length 4, oid 99) up to 4096 bytes;
        // if the server read the body as a stream of requests, logins_ would rise.
        while (client->outputUsed + 12 <= 4096) {
            putInt32(*client, Login);
            putInt32(*client, 4);
            putInt32(*client, 99);
        }
        // The header is built by hand so its length can claim far more than is sent.
        writeRaw(*client, client->output.get(), client->outputUsed);
        EXPECT_TRUE(sessionEnded(*client));
        // Only the real login, when there is one, is counted.
        EXPECT_EQ(logins_, loginsBefore + (oversized.loggedIn ? 1 : 0));
    }
    auto next = connectClient();
    EXPECT_TRUE(login(*next, 5));
}

TEST_F(ServerLoopTest, LargeBodiesDoNotStayPinnedByTheConnection) {
    // One pool slot, so the later client reuses the connection the first one had.
    startServer({.maxClient = 1});
    const auto capacities = [this](WWWconnection &client) {
        // List needs some body; its handler ignores the int32 0.
        EXPECT_TRUE(request(client, List, [](WWWconnection &c) { putInt32(c, 0); }));
        const std::int32_t input = getInt32(client);
        return std::pair{input, getInt32(client)};
    };
    const std::pair small{static_cast<std::int32_t>(WWWconnection::initialCapacity),
                          static_cast<std::int32_t>(WWWconnection::initialCapacity)};
    // 3 MiB is far above the initial capacity, forcing both buffers to grow.
    const std::string large(3 * 1024 * 1024, 'x');
    {
        auto client = connectClient();
        ASSERT_TRUE(login(*client, 7));
        ASSERT_TRUE(request(*client, Get, [&](WWWconnection &c) { putText(c, large); }));
        EXPECT_EQ(capacities(*client), small) << "released when the request ended";
        // The client is destroyed right after this second large request, so the pool gets back a
        // connection last used with big buffers.
        ASSERT_TRUE(request(*client, Get, [&](WWWconnection &c) { putText(c, large); }));
    }
    auto next = connectClient();
    ASSERT_TRUE(login(*next, 8));
    EXPECT_EQ(capacities(*next), small) << "nothing of the last session's bodies is kept in the pool";
}

TEST_F(ServerLoopTest, ClientsBeyondThePoolWaitUntilASessionEnds) {
    ListenerSettings settings;
    settings.maxClient = 2;
    startServer(settings);
    auto first = connectClient();
    auto second = connectClient();
    ASSERT_TRUE(login(*first, 1));
    ASSERT_TRUE(login(*second, 2));

    auto third = connectClient();  // connects, but into the listen backlog
    putInt32(*third, 3);
    ASSERT_TRUE(sendRequest(*third, Login));
    // No slot is free, so the queued login gets no reply within 100 ms; once first logs out, it is
    // answered with its oid 3.
    third->transferTimeout = 100ms;
    EXPECT_FALSE(receivePacket(*third));

    ASSERT_TRUE(sendRequest(*first, Logout));
    third->transferTimeout = 5s;
    ASSERT_TRUE(receivePacket(*third));
    EXPECT_EQ(getInt32(*third), 3);
}

TEST_F(ServerLoopTest, ManyMoreClientsThanThePoolAreAllServedInTurn) {
    ListenerSettings settings;
    settings.maxClient = 2;
    startServer(settings);
    // Far more clients than the pool and a classic backlog of 5 together:
    // the waiting connections must queue, not be dropped or reset.
    constexpr int clients = 24;
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // Each thread logs in, holds its session 20 ms, makes one Get and logs out; any failure or
        // exception only leaves served short of 24. The 30 s transfer limit covers the wait in the
        // queue.
        threads.emplace_back([&, i] {
            try {
                auto client = connectClient();
                client->transferTimeout = 30s;
                if (!login(*client, 100 + i)) return;
                std::this_thread::sleep_for(20ms);  // hold the session while others queue
                if (request(*client, Get, [](WWWconnection &c) { text(c, "still here"); }) &&
                    getInt32(*client) == Ok)
                    ++served;
                sendRequest(*client, Logout);
            } catch (const std::exception &) {
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(served, clients);
}

TEST_F(ServerLoopTest, StopEndsOpenSessionsAndWaitsForEveryWorker) {
    ListenerSettings settings;
    settings.maxClient = 2;
    startServer(settings);
    auto first = connectClient();
    auto second = connectClient();
    auto waiting = connectClient();  // never served
    ASSERT_TRUE(login(*first, 1));
    ASSERT_TRUE(login(*second, 2));

    // Called with two sessions open and a third client waiting; the logout count is read right
    // after, without polling.
    listener_->stop();
    EXPECT_EQ(logouts_, 2);  // before stop returned
    EXPECT_FALSE(listener_->isRunning());
    EXPECT_TRUE(sessionEnded(*first));
    EXPECT_TRUE(sessionEnded(*second));
    // Nothing holds the database any more.
    database_.beginExclusive();
    database_.commit();
}

TEST_F(ServerLoopTest, ClosedDatabaseEndsTheSessionAndTheNextClientStartsLoggedOut) {
    ListenerSettings settings;
    settings.maxClient = 1;  // the next client gets the same pooled connection
    startServer(settings);
    auto first = connectClient();
    ASSERT_TRUE(login(*first, 1));
    database_.close();
    // With the database closed the request fails and the session ends.
    EXPECT_FALSE(request(*first, Get, [](auto &c) { text(c, "PO"); }));

    ASSERT_TRUE(database_.open("QuilloNet"));
    auto second = connectClient();
    ASSERT_TRUE(request(*second, Get, [](auto &c) { text(c, "PO"); }));
    // Refused shows the reused pooled connection came back not logged in.
    EXPECT_EQ(getInt32(*second), Refused);
}
