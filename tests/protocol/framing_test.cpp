/*
 * Exercises the wire framing of WWWconnection. A request is an int32 code, followed by an int32
 * length and the body when there is a body. A body longer than one 65536-byte piece goes in
 * pieces, and every piece waits for a one-byte acknowledgement of 1, the last one included. Most
 * tests hold one end in a LoopbackPair and play the other end by hand with peerRead and peerWrite,
 * with the blocking side on a thread. A failed read leaves a Refused reply in the input and marks
 * the connection broken, and a broken connection sends nothing until connectToServer succeeds
 * again.
 */
#include "loopback_pair.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::vector<unsigned char> pattern(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    // The i / 256 term keeps byte 256 at 1 instead of repeating byte 0 (256 * 7 = 1792, which is 0
    // mod 256), so bytes moved by a multiple of 256 are caught.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    return bytes;
}

const unsigned char *asBytes(const char *bytes) {
    return reinterpret_cast<const unsigned char *>(bytes);
}

std::vector<unsigned char> concat(std::vector<unsigned char> a, const std::vector<unsigned char> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Framing, RequestWithoutBodyIsTheBareCode) {
    LoopbackPair pair;
    ASSERT_TRUE(sendRequest(pair.connection, Logout));
    // The code alone, with no length, because the output buffer is empty.
    EXPECT_EQ(pair.peerRead(4), int32Bytes(11));
    EXPECT_TRUE(pair.peerSeesNothingMore());
}

TEST(Framing, RequestWithBodyIsCodeLengthAndBody) {
    LoopbackPair pair;
    putString(pair.connection, "PO");
    ASSERT_TRUE(sendRequest(pair.connection, Get));
    EXPECT_EQ(pair.peerRead(11), concat(concat(int32Bytes(5), int32Bytes(3)), {'P', 'O', 0}));
    // A sent request empties the output buffer.
    EXPECT_EQ(pair.connection.outputUsed, 0u);
}

TEST(Framing, EmptyOutputSendsNothingAtAll) {
    LoopbackPair pair;
    EXPECT_TRUE(flushPacket(pair.connection));
    EXPECT_TRUE(pair.peerSeesNothingMore());
}

TEST(Framing, BodyOfExactlyOnePieceIsNotAcknowledged) {
    LoopbackPair pair;
    const auto body = pattern(65536);
    putBytes(pair.connection, body.data(), body.size());
    // No acknowledgement is ever written, so the flush must finish alone.
    ASSERT_TRUE(flushPacket(pair.connection));
    EXPECT_EQ(pair.peerRead(4), int32Bytes(65536));
    EXPECT_EQ(pair.peerRead(65536), body);
    EXPECT_TRUE(pair.peerSeesNothingMore());
}

TEST(Framing, LongerBodyGoesInPiecesEachWaitingForItsAcknowledgement) {
    LoopbackPair pair;
    const auto body = pattern(65537);
    putBytes(pair.connection, body.data(), body.size());
    bool flushed = false;
    std::thread writer([&] { flushed = flushPacket(pair.connection); });
    EXPECT_EQ(pair.peerRead(4), int32Bytes(65537));
    auto received = pair.peerRead(65536);
    // The second piece is held until the first acknowledgement arrives, and the flush returns only
    // after the second acknowledgement.
    EXPECT_TRUE(pair.peerSeesNothingMore());  // the last byte waits for the acknowledgement
    pair.peerWrite({1});
    received.push_back(pair.peerRead(1)[0]);
    pair.peerWrite({1});
    writer.join();
    EXPECT_TRUE(flushed);
    EXPECT_EQ(received, body);
}

TEST(Framing, ReceiverAcknowledgesEachPieceWithTheValueOne) {
    LoopbackPair pair;
    const auto body = pattern(65537);
    bool received = false;
    std::thread reader([&] { received = receivePacket(pair.connection); });
    pair.peerWrite(int32Bytes(65537));
    pair.peerWrite(std::vector<unsigned char>(body.begin(), body.begin() + 65536));
    // The receiver acknowledges the final, short piece as well.
    EXPECT_EQ(pair.peerRead(1), std::vector<unsigned char>{1});
    pair.peerWrite({body.back()});
    EXPECT_EQ(pair.peerRead(1), std::vector<unsigned char>{1});
    reader.join();
    ASSERT_TRUE(received);
    EXPECT_EQ(pair.connection.inputLength, 65537u);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), asBytes(pair.connection.input.get())));
}

TEST(Framing, LargeBodiesTravelBetweenTwoConnections) {
    // Both ends speak the protocol: 3 full pieces and a short one.
    std::string error;
    // Port 0 lets the system choose a free port, which port() then reports.
    auto listener = ListeningSocket::open("127.0.0.1:0", 5, error);
    ASSERT_TRUE(listener);
    WWWconnection client, server;
    // {1, 0ms} means one attempt with no wait; the Connect test below shows three attempts making
    // two waits.
    ASSERT_TRUE(client.connectToServer("127.0.0.1:" + std::to_string(listener->port()), {1, 0ms}, error));
    server.attachSocket(listener->accept(error));
    const auto body = pattern(3 * 65536 + 100);
    putBytes(client, body.data(), body.size());
    std::thread writer([&] { EXPECT_TRUE(flushPacket(client)); });
    ASSERT_TRUE(receivePacket(server));
    writer.join();
    ASSERT_EQ(server.inputLength, body.size());
    EXPECT_TRUE(std::equal(body.begin(), body.end(), asBytes(server.input.get())));
    // The input buffer has grown to hold the whole body.
    EXPECT_GE(server.inputCapacity, body.size());
}

TEST(Framing, ReplyAfterThePeerClosedReadsAsRefusedServerDisconnected) {
    LoopbackPair pair;
    // Destroying the peer closes its end, so the read sees end of stream.
    pair.peer.reset();
    EXPECT_FALSE(receivePacket(pair.connection));
    EXPECT_TRUE(pair.connection.broken);
    EXPECT_EQ(getInt32(pair.connection), Refused);
    EXPECT_STREQ(getString(pair.connection), "Server disconnected.");
}

TEST(Framing, SilentPeerFailsTheReadAfterTheTimeOut) {
    LoopbackPair pair;
    pair.connection.transferTimeout = 30ms;
    // Two of the four length bytes arrive, and nothing after them.
    pair.peerWrite({4, 0});  // half a length, then nothing
    EXPECT_FALSE(receivePacket(pair.connection));
    EXPECT_EQ(getInt32(pair.connection), Refused);
}

// The time-out is one limit for the whole reply: a peer that sends each piece
// in time, but slower and slower overall, does not hold the reader longer.
TEST(Framing, OneReplyHasOneDeadlineForAllItsPieces) {
    LoopbackPair pair;
    pair.connection.transferTimeout = 200ms;
    const auto piece = pattern(65536);
    bool received = true;
    std::thread reader([&] { received = receivePacket(pair.connection); });
    // Pieces are written at about 0, 120 and 240 ms. Each gap is under 200 ms, but the third piece
    // lands after the single 200 ms deadline, so the read fails.
    pair.peerWrite(int32Bytes(3 * 65536));
    for (int sent = 0; sent < 3; ++sent) {
        if (sent > 0) std::this_thread::sleep_for(120ms);  // each piece well inside the time-out
        pair.peerWrite(piece);
    }
    reader.join();
    EXPECT_FALSE(received);
    EXPECT_TRUE(pair.connection.broken);
}

TEST(Framing, AfterAFailedReadNoRequestIsSentUntilTheReconnection) {
    LoopbackPair pair;
    pair.connection.transferTimeout = 30ms;
    putString(pair.connection, "PO");
    ASSERT_TRUE(sendRequest(pair.connection, Get));
    pair.peerRead(11);
    EXPECT_FALSE(receivePacket(pair.connection));  // the reply is late
    // The late reply reaches the socket after the read has already failed.
    pair.peerWrite(concat(int32Bytes(4), int32Bytes(Ok)));

    // The late reply would be read as the answer to the next request.
    putInt32(pair.connection, 42);
    // The broken connection refuses to send, so the stale reply can never be read as this
    // request's answer.
    EXPECT_FALSE(sendRequest(pair.connection, Get));
    EXPECT_TRUE(pair.peerSeesNothingMore());

    std::string error;
    auto listener = ListeningSocket::open("127.0.0.1:0", 5, error);
    ASSERT_TRUE(listener);
    // Connecting again clears the broken state, and the next request reaches the new server
    // intact.
    ASSERT_TRUE(pair.connection.connectToServer("127.0.0.1:" + std::to_string(listener->port()), {1, 0ms}, error));
    auto server = listener->accept(error);
    putString(pair.connection, "PO");
    ASSERT_TRUE(sendRequest(pair.connection, Get));
    std::vector<unsigned char> request(11);
    EXPECT_TRUE(server->readExact(request.data(), request.size(), 5s));
    EXPECT_EQ(request, concat(concat(int32Bytes(Get), int32Bytes(3)), {'P', 'O', 0}));
}

TEST(Framing, OversizedLengthIsRefusedWithoutAllocatingIt) {
    struct LimitCase {
        const char *name;
        std::optional<std::int32_t> session;
        std::uint32_t length;
        bool accepted;
    };
    const std::vector<LimitCase> cases = {
        {"any length over the limit", 1, 0xFFFFFFFF, false},
        {"before login, a few KiB", std::nullopt, 4096, true},
        {"before login, more", std::nullopt, 4097, false},
        {"after login, more", 1, 4097, true},
    };
    for (const auto &limit : cases) {
        SCOPED_TRACE(limit.name);
        LoopbackPair pair;
        // Before login, bodies are limited to 4096 bytes; with a session, 4097 passes.
        pair.connection.loginBodyLimit = 4096;
        pair.connection.session = limit.session;
        pair.peerWrite(int32Bytes(static_cast<std::int32_t>(limit.length)));
        if (limit.accepted) pair.peerWrite(std::vector<unsigned char>(limit.length, 'a'));
        EXPECT_EQ(receivePacket(pair.connection), limit.accepted);
        EXPECT_EQ(pair.connection.broken, !limit.accepted);
        if (!limit.accepted) {
            // A refused length leaves the buffer at 4096, so the announced size was never
            // allocated.
            EXPECT_EQ(pair.connection.inputCapacity, 4096u);
        }
    }
}

TEST(Framing, AnnouncedBodyGrowsOnlyWithWhatArrives) {
    LoopbackPair pair;
    pair.connection.session = 1;
    auto received = std::async(std::launch::async, [&pair] { return receivePacket(pair.connection); });
    // 64 MiB is announced, but only three pieces are sent before the peer closes, and capacity
    // must stay within 8 pieces.
    pair.peerWrite(int32Bytes(64 * 1024 * 1024));
    for (int piece = 0; piece < 3; ++piece) {
        pair.peerWrite(std::vector<unsigned char>(transferPieceSize, 'a'));
        EXPECT_EQ(pair.peerRead(1), std::vector<unsigned char>{1});
    }
    pair.peer.reset();
    EXPECT_FALSE(received.get());
    EXPECT_LE(pair.connection.inputCapacity, 8 * transferPieceSize);
}

TEST(Framing, FailedWriteKeepsTheRequestUntilTheReconnection) {
    LoopbackPair pair;
    pair.peer.reset();
    // The first requests may still reach the kernel; the later ones cannot.
    bool sent = true;
    // Up to 20 tries, stopping at the first failed send.
    for (int i = 0; i < 20 && sent; ++i) {
        putString(pair.connection, "PO");
        sent = sendRequest(pair.connection, Get);
    }
    EXPECT_FALSE(sent);
    // The failed request's "PO" and its terminating zero, 3 bytes, stay in the output buffer.
    EXPECT_EQ(pair.connection.outputUsed, 3u);
}

TEST(Connect, FailsOnMalformedAddressesAndAfterEveryRefusedAttempt) {
    std::string error;
    WWWconnection c;
    // No port, an empty port, a port over 65535 and trailing characters are all refused.
    for (const char *address : {"nohost", "127.0.0.1:", "127.0.0.1:99999", "127.0.0.1:80x"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(c.connectToServer(address, {5, 0ms}, error));
    }
    EXPECT_FALSE(c.connectToServer(std::string(256, 'h') + ":8001", {5, 0ms}, error));

    std::uint16_t closedPort;
    {
        // The listener is destroyed at the end of this block, so its port refuses connections.
        auto listener = ListeningSocket::open("127.0.0.1:0", 5, error);
        ASSERT_TRUE(listener);
        closedPort = listener->port();
    }
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.connectToServer("127.0.0.1:" + std::to_string(closedPort), {3, 20ms}, error));
    // Two waits between three attempts.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 40ms);
    EXPECT_FALSE(c.isConnected());
}

TEST(Listen, CancelWakesABlockedAccept) {
    std::string error;
    auto listener = ListeningSocket::open("localhost:0", 5, error);
    ASSERT_TRUE(listener);
    EXPECT_NE(listener->port(), 0);
    std::thread waker([&] {
        std::this_thread::sleep_for(20ms);
        // cancel() is called from another thread while accept() is blocked, and accept() returns
        // null.
        listener->cancel();
    });
    EXPECT_EQ(listener->accept(error), nullptr);
    waker.join();
}
