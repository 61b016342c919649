#pragma once
// Two ends of a real TCP connection on 127.0.0.1: `connection` speaks the
// protocol, `peer` is a bare socket the test reads and writes byte by byte.
#include "common/protocol/tcp_socket.h"
#include "common/protocol/www_connection.h"

#include <memory>
#include <string>
#include <vector>

struct LoopbackPair {
    LoopbackPair();
    WWWconnection connection;
    std::unique_ptr<TcpSocket> peer;

    std::vector<unsigned char> peerRead(std::size_t n);
    // True when the peer can read nothing more within a short wait.
    bool peerSeesNothingMore();
    void peerWrite(const std::vector<unsigned char> &bytes);
};

std::vector<unsigned char> int32Bytes(std::int32_t value);
