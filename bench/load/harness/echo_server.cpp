/*
 * Runs a loopback server whose accept thread starts one thread per connection. Each session thread
 * reads an 8-byte head and a body, then writes a reply of the size the body's first four bytes ask
 * for, and repeats until a read or write fails or times out. The destructor calls stop(), which
 * ends every session thread. echoRequestBody and echoKind build the matching requests for the load
 * client.
 */
#include "bench/load/harness/echo_server.h"

#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"

#include <algorithm>
#include <chrono>

namespace {

// The echo waits as long as the product's server waits for a client.
constexpr Timeout idleLimit = std::chrono::seconds(60);

}  // namespace

EchoServer::~EchoServer() { stop(); }

bool EchoServer::start(std::string &error) {
    // A second start while already listening keeps the current listener and thread.
    if (listener_) return true;
    listener_ = ListeningSocket::open("127.0.0.1:0", 64, error);
    if (!listener_) return false;
    stopping_ = false;
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

void EchoServer::stop() {
    if (!listener_) return;
    stopping_ = true;
    // Cancelling makes the blocked accept return, so the acceptor can be joined; joining it first
    // means no session is added while the sockets below are shut down.
    listener_->cancel();
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        // Shutting each socket down wakes sessions blocked in a read, so the joins below return.
        for (auto &socket : sockets_) socket->shutdown();
    }
    for (std::thread &session : sessions_) session.join();
    sessions_.clear();
    sockets_.clear();
    listener_.reset();
}

void EchoServer::acceptLoop() {
    while (!stopping_) {
        std::string error;
        std::shared_ptr<TcpSocket> socket = listener_->accept(error);
        if (!socket) return;
        std::lock_guard lock(mutex_);
        // Checked under the mutex that stop() also takes, so a connection accepted while stopping
        // gets no thread.
        if (stopping_) return;
        sockets_.push_back(socket);
        sessions_.emplace_back([this, socket] { serve(*socket); });
    }
}

void EchoServer::serve(TcpSocket &socket) {
    std::vector<char> body;
    std::vector<char> reply;
    for (;;) {
        unsigned char head[8];  // command code, body length
        if (!socket.readExact(head, sizeof head, idleLimit)) return;
        const auto length = loadLittleEndian<std::uint32_t>(head + 4);
        // A body shorter than four bytes cannot hold the reply size, and one over bodyLimit ends
        // the session instead of being read.
        if (length < 4 || length > bodyLimit) return;
        body.resize(length);
        if (!socket.readExact(body.data(), length, idleLimit)) return;
        // The asked size is capped at bodyLimit, so asking for 100000 bytes gives 65536.
        const auto replyBody = std::min(loadLittleEndian<std::uint32_t>(
                                            reinterpret_cast<const unsigned char *>(body.data())),
                                        bodyLimit);
        // The reply is a four-byte little-endian size followed by that many zero bytes, so asking
        // for 100 sends 104 bytes.
        reply.assign(4 + static_cast<std::size_t>(replyBody), '\0');
        storeLittleEndian(reinterpret_cast<unsigned char *>(reply.data()), replyBody);
        if (!socket.writeAll(reply.data(), reply.size(), idleLimit)) return;
    }
}

std::string echoRequestBody(std::uint32_t requestBody, std::uint32_t replyBody) {
    // Padded to at least four bytes so the reply size fits: echoRequestBody(2, 10) gives 4 bytes.
    std::string body(std::max<std::uint32_t>(requestBody, 4), 'x');
    storeLittleEndian(reinterpret_cast<unsigned char *>(body.data()), replyBody);
    return body;
}

RequestKind echoKind(const std::string &name, std::uint32_t requestBody, std::uint32_t replyBody) {
    const std::string body = echoRequestBody(std::min(requestBody, EchoServer::bodyLimit),
                                             std::min(replyBody, EchoServer::bodyLimit));
    RequestKind kind;
    kind.name = name;
    kind.code = List;  // any code that carries a body
    kind.build = [body](WWWconnection &connection, SessionContext &) {
        putBytes(connection, body.data(), static_cast<std::uint32_t>(body.size()));
    };
    // Clamped like the body, so the check matches what the echo actually returns.
    const std::uint32_t expected = std::min(replyBody, EchoServer::bodyLimit);
    kind.accept = [expected](WWWconnection &connection) { return connection.inputLength == expected; };
    return kind;
}

// An empty script has no open and no close, so the load client neither logs in nor ends the
// session.
SessionScript echoSessions() { return {}; }
