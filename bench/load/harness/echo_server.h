#pragma once
// A minimal server that bounces framed requests: it reads a command code and
// a framed body and answers a framed reply of the size asked for in the
// body's first four bytes (little-endian). It does nothing else, so a load
// against it measures the cost of a round trip on the loopback alone.
#include "bench/load/harness/request_kind.h"
#include "common/protocol/tcp_socket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class EchoServer {
public:
    EchoServer() = default;
    ~EchoServer();
    EchoServer(const EchoServer &) = delete;
    EchoServer &operator=(const EchoServer &) = delete;

    // Listens on "127.0.0.1:0"; false (with the reason) when it cannot.
    bool start(std::string &error);
    // Closes the listener and every connection and waits for their threads.
    void stop();

    std::string address() const { return "127.0.0.1:" + std::to_string(listener_ ? listener_->port() : 0); }

    // Largest body the echo accepts and sends: one piece, so that no
    // acknowledgements are needed.
    static constexpr std::uint32_t bodyLimit = 65536;

private:
    void acceptLoop();
    void serve(TcpSocket &socket);

    std::unique_ptr<ListeningSocket> listener_;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<TcpSocket>> sockets_;
    std::vector<std::thread> sessions_;
    std::atomic<bool> stopping_{false};
};

// The body of an echo request: `requestBody` bytes (at least 4) that ask for
// a reply body of `replyBody` bytes.
std::string echoRequestBody(std::uint32_t requestBody, std::uint32_t replyBody);

// A request of the given sizes for the load client; the reply must come
// back with exactly the size asked for.
RequestKind echoKind(const std::string &name, std::uint32_t requestBody, std::uint32_t replyBody);

// Sessions on the echo need no login.
SessionScript echoSessions();
