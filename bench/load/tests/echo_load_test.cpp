/*
 * Tests the load harness against an echo server started in the fixture. Each fixture test builds a
 * LoadPlan aimed at that server's address and runs it with runLoad and echoSessions. The tests
 * check that replies have the size the request body asks for, and that requests are counted per
 * session and per kind. They also check that the duration deadline ends a run, that a rejecting
 * accept gives failures, and that an unreachable server gives lost sessions. Finally, runs must
 * add up, and a plan without sessions or weight must be refused.
 */
#include "bench/load/harness/echo_server.h"
#include "bench/load/harness/load_run.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

class EchoLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // ASSERT in SetUp ends the test at once when the echo server cannot start, and prints its
        // error text.
        ASSERT_TRUE(echo.start(error)) << error;
    }
    // Sets only the address, sessions, mix and transfer timeout; each test sets duration and
    // requestsPerSession itself.
    LoadPlan plan(int sessions, std::vector<WeightedKind> mix) {
        LoadPlan p;
        p.address = echo.address();
        p.sessions = sessions;
        p.mix = std::move(mix);
        p.transferTimeout = 5s;
        return p;
    }
    EchoServer echo;
};

TEST_F(EchoLoadTest, RepliesHaveTheSizeTheRequestAsksFor) {
    WWWconnection client;
    client.transferTimeout = 5s;
    std::string error;
    ASSERT_TRUE(client.connectToServer(echo.address(), {1, 0ms}, error)) << error;
    struct Sizes {
        std::uint32_t request, reply;
    };
    // Cases span an empty reply, a reply larger than its request, a reply smaller than its
    // request, and 64 KiB in both directions.
    for (const Sizes &sizes : {Sizes{4, 0}, Sizes{37, 1500}, Sizes{300, 4}, Sizes{65536, 65536}}) {
        SCOPED_TRACE(std::to_string(sizes.request) + " -> " + std::to_string(sizes.reply));
        const std::string body = echoRequestBody(sizes.request, sizes.reply);
        // The request size covers the whole body: asking for 4 bytes gives a body of exactly 4.
        ASSERT_EQ(body.size(), sizes.request);
        putBytes(client, body.data(), static_cast<std::uint32_t>(body.size()));
        ASSERT_TRUE(sendRequest(client, 9));
        ASSERT_TRUE(receivePacket(client));
        EXPECT_EQ(client.inputLength, sizes.reply);
    }
}

TEST_F(EchoLoadTest, EverySessionSendsItsCountAndEachKindIsCountedApart) {
    // With 3 sessions of 40 requests each, the count of 120 ends the run long before the 30 s
    // deadline.
    LoadPlan load = plan(3, {{echoKind("small", 20, 8), 3}, {echoKind("large", 900, 3000), 1}});
    load.duration = 30s;
    load.requestsPerSession = 40;
    const LoadResult result = runLoad(load, echoSessions());
    EXPECT_EQ(result.sessionsDone, 3);
    EXPECT_EQ(result.sessionsLost, 0);
    EXPECT_EQ(result.requests(), 120u);
    EXPECT_EQ(result.failures(), 0u);
    ASSERT_EQ(result.kinds.size(), 2u);
    // Kinds come back in mix order, so kinds[0] is "small"; with weight 3 against 1 it should draw
    // more requests.
    EXPECT_GT(result.kinds[0].latency.count(), result.kinds[1].latency.count());  // weight 3 against 1
    EXPECT_EQ(result.kinds[1].requestBody, 900u);
    EXPECT_EQ(result.kinds[1].replyBody, 3000u);
    EXPECT_GT(result.perSecond(result.kinds[0]), 0);
}

TEST_F(EchoLoadTest, TheDeadlineEndsARunThatTheCountWouldNot) {
    // No request count is set, so only the 200 ms deadline can end this run.
    LoadPlan load = plan(2, {{echoKind("tick", 8, 8), 1}});
    load.duration = 200ms;
    const LoadResult result = runLoad(load, echoSessions());
    EXPECT_LT(result.seconds, 5.0);
    EXPECT_GT(result.requests(), 0u);
    EXPECT_EQ(result.failures(), 0u);
}

TEST_F(EchoLoadTest, UnexpectedRepliesAreFailuresAndLostConnectionsLostSessions) {
    RequestKind wrongSize = echoKind("wrong size", 8, 16);
    // The echo reply is 16 bytes but accept demands 17, so all 5 requests fail while the session
    // itself survives.
    wrongSize.accept = [](WWWconnection &connection) { return connection.inputLength == 17; };
    LoadPlan load = plan(1, {{wrongSize, 1}});
    load.requestsPerSession = 5;
    LoadResult result = runLoad(load, echoSessions());
    EXPECT_EQ(result.failures(), 5u);
    EXPECT_EQ(result.sessionsLost, 0);

    // With the server stopped, the connect fails; that counts as one failed login, one lost
    // session and a reason mentioning connect.
    echo.stop();
    load.mix = {{echoKind("nobody there", 8, 8), 1}};
    result = runLoad(load, echoSessions());
    EXPECT_EQ(result.sessionsLost, 1);
    EXPECT_EQ(result.logins.failures, 1u);
    ASSERT_EQ(result.lossReasons.size(), 1u);
    EXPECT_NE(result.lossReasons[0].find("connect"), std::string::npos);
}

TEST_F(EchoLoadTest, RunsAddUpIntoOneResult) {
    LoadPlan load = plan(1, {{echoKind("tick", 8, 8), 1}});
    load.requestsPerSession = 10;
    LoadResult total;
    addRun(total, runLoad(load, echoSessions()));
    const LoadResult second = runLoad(load, echoSessions());
    const double firstSeconds = total.seconds;
    // addRun sums requests, finished sessions and seconds; a run whose kinds differ in number is
    // refused with invalid_argument.
    addRun(total, second);
    EXPECT_EQ(total.requests(), 20u);
    EXPECT_EQ(total.sessionsDone, 2);
    EXPECT_DOUBLE_EQ(total.seconds, firstSeconds + second.seconds);
    LoadPlan twoKinds = plan(1, {{echoKind("a", 8, 8), 1}, {echoKind("b", 8, 8), 1}});
    twoKinds.requestsPerSession = 2;
    EXPECT_THROW(addRun(total, runLoad(twoKinds, echoSessions())), std::invalid_argument);
}

TEST(LoadPlanChecks, ARunNeedsSessionsAndAKindWithWeight) {
    LoadPlan empty;
    EXPECT_THROW(runLoad(empty, echoSessions()), std::invalid_argument);
    LoadPlan weightless;
    // A mix whose only kind has weight 0 cannot pick any request, so the plan is refused.
    weightless.mix = {{echoKind("never", 8, 8), 0}};
    EXPECT_THROW(runLoad(weightless, echoSessions()), std::invalid_argument);
}

}  // namespace
