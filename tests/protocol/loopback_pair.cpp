/*
 * Sets up a real TCP connection on the loopback interface: a listener on a port the system picks,
 * the protocol connection dialled to it, and the accepted socket kept as the raw peer, with any
 * failing step thrown with its error text. The peer helpers read, write and probe under fixed time
 * limits, and int32Bytes gives an int32's bytes low byte first.
 */
#include "loopback_pair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

LoopbackPair::LoopbackPair() {
    std::string error;
    auto listener = ListeningSocket::open("127.0.0.1:0", 5, error);
    if (!listener) throw std::runtime_error("listen: " + error);
    const std::string address = "127.0.0.1:" + std::to_string(listener->port());
    if (!connection.connectToServer(address, {1, 0ms}, error))
        throw std::runtime_error("connect: " + error);
    peer = listener->accept(error);
    if (!peer) throw std::runtime_error("accept: " + error);
}

std::vector<unsigned char> LoopbackPair::peerRead(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    EXPECT_TRUE(peer->readExact(bytes.data(), n, 5s));
    return bytes;
}

bool LoopbackPair::peerSeesNothingMore() {
    unsigned char byte;
    return !peer->readExact(&byte, 1, 50ms);
}

void LoopbackPair::peerWrite(const std::vector<unsigned char> &bytes) {
    ASSERT_TRUE(peer->writeAll(bytes.data(), bytes.size(), 5s));
}

std::vector<unsigned char> int32Bytes(std::int32_t value) {
    // Shifting the unsigned copy keeps negative values well defined: -2 gives FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
            static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
}
