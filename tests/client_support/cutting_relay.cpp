/*
 * Relays framed requests from one client at a time to a server, and can drop a single reply after
 * the server has produced it. serve runs on its own thread, accepting a client and relaying it to
 * completion before accepting the next. relay parses each request as a four-byte code, plus a
 * length-prefixed body when requestHasBody says so, then forwards it. For each request except
 * Logout, relay reads one length-prefixed reply. The destructor shuts down the active client under
 * mutex_, so a relay blocked on that client returns.
 */
#include "tests/client_support/cutting_relay.h"

#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr Timeout noLimit{-1};
// noLimit is used only while waiting for the client's next request code; replyLimit bounds every
// other read and write.
constexpr Timeout replyLimit = std::chrono::seconds(60);

// A length and the body it announces; false when the peer failed.
bool readFrame(TcpSocket &from, std::vector<unsigned char> &frame, Timeout limit) {
    frame.resize(4);
    if (!from.readExact(frame.data(), 4, limit)) return false;
    const std::uint32_t length = loadLittleEndian<std::uint32_t>(frame.data());
    // A length of 10 makes the frame 14 bytes, prefix included; a length of 0 leaves just the four
    // prefix bytes.
    frame.resize(4 + std::size_t(length));
    return length == 0 || from.readExact(frame.data() + 4, length, limit);
}

}  // namespace

CuttingRelay::CuttingRelay(std::string serverAddress) : server_(std::move(serverAddress)) {
    std::string error;
    listener_ = ListeningSocket::open("127.0.0.1:0", 4, error);
    if (!listener_) throw std::runtime_error("relay cannot listen: " + error);
    thread_ = std::thread([this] { serve(); });
}

CuttingRelay::~CuttingRelay() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (client_) client_->shutdown();
    }
    listener_->cancel();
    thread_.join();
}

std::string CuttingRelay::address() const { return "127.0.0.1:" + std::to_string(listener_->port()); }

void CuttingRelay::serve() {
    for (;;) {
        std::string error;
        std::unique_ptr<TcpSocket> client = listener_->accept(error);
        if (!client) return;
        {
            std::lock_guard lock(mutex_);
            // Checking stopping_ under the lock keeps a client accepted during shutdown from being
            // relayed, since the destructor could not have shut it down.
            if (stopping_) return;
            client_ = client.get();
        }
        relay(*client);
        std::lock_guard lock(mutex_);
        client_ = nullptr;
    }
}

void CuttingRelay::relay(TcpSocket &client) {
    std::string error;
    const std::unique_ptr<TcpSocket> server = TcpSocket::connectTo(server_, {1, Timeout(0)}, error);
    if (!server) return;
    std::vector<unsigned char> request(4), reply;
    for (;;) {
        if (!client.readExact(request.data(), 4, noLimit)) return;
        const auto code = static_cast<std::int32_t>(loadLittleEndian<std::uint32_t>(request.data()));
        std::vector<unsigned char> body;
        // body keeps its own length prefix, so it is written whole after the code.
        if (requestHasBody(code) && !readFrame(client, body, replyLimit)) return;
        if (!server->writeAll(request.data(), 4, replyLimit) ||
            (!body.empty() && !server->writeAll(body.data(), body.size(), replyLimit)))
            return;
        // No reply is read after Logout.
        if (code == Logout) continue;
        if (!readFrame(*server, reply, replyLimit)) return;
        // exchange consumes the flag, so exactly one reply is dropped after the server has carried
        // out the request.
        if (cut_.exchange(false)) return;
        if (!client.writeAll(reply.data(), reply.size(), replyLimit)) return;
    }
}
