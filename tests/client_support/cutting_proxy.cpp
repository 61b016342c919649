/*
 * Relays TCP traffic between test clients and a server on loopback, and cuts one chosen exchange
 * when a test asks for it. The constructor listens on a free loopback port and starts an accept
 * thread. For each accepted client that thread starts a relay thread, which opens its own
 * connection to serverPort_ and uses poll to copy bytes both ways. The test thread arms cuts
 * through the shared atomics armed_, markArmed_ and toPass_, and whichever relay thread next sees
 * a request begin takes the cut. A cut closes both sockets of that connection and adds one to
 * cuts_.
 */
#include "tests/client_support/cutting_proxy.h"

#include "common/protocol/protocol_codes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A send may write only part of the buffer, so this loops until all of it is sent. MSG_NOSIGNAL
// makes a closed peer return an error instead of raising SIGPIPE, and any error or zero result
// gives false.
bool sendAll(int socket, const char *data, ssize_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= sent;
    }
    return true;
}

}  // namespace

CuttingProxy::CuttingProxy(std::uint16_t serverPort) : serverPort_(serverPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // Binding port 0 lets the system pick a free port, and getsockname writes the chosen port back
    // into address.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("relay cannot listen");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// Each loop rechecks stopping_ after a poll of at most 20 ms. relays_ grows only on the acceptor
// thread, so joining the acceptor first means the vector no longer changes while it is walked.
CuttingProxy::~CuttingProxy() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread &relay : relays_) relay.join();
    ::close(listener_);
}

std::string CuttingProxy::address() const { return "127.0.0.1:" + std::to_string(port_); }

void CuttingProxy::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // A timeout or poll error just rechecks stopping_, so accept runs only when a connection
        // is waiting.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) relays_.emplace_back([this, client] { relay(client); });
    }
}

void CuttingProxy::watch(std::string_view request) {
    const std::lock_guard lock(watchLock_);
    if (watch_) watch_(request);
}

void CuttingProxy::relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(serverPort_);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0) ::close(server);
        return;
    }
    bool cutAtReply = false;
    // A request may come in several pieces: one begins with the first piece
    // after a reply.
    bool inRequest = false;
    char buffer[65536];
    while (!stopping_) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(ends, 2, 20) <= 0) continue;
        if (ends[0].revents) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            const bool begins = !inRequest;
            inRequest = true;
            Cut cut = Cut::none;
            // A request opens with its code, four bytes little-endian.
            const bool mark = begins && got >= 4 && static_cast<unsigned char>(buffer[0]) == SaveMark &&
                              buffer[1] == 0 && buffer[2] == 0 && buffer[3] == 0;
            // A mark only consumes markArmed_ and never counts against toPass_. With passFirst 2,
            // the first request leaves 1, the second leaves 0, and the third sees 0 <= 0 and takes
            // the cut, leaving -1.
            if (mark)
                cut = markArmed_.exchange(Cut::none);
            else if (begins && armed_ != Cut::none && toPass_-- <= 0)
                cut = armed_.exchange(Cut::none);
            if (cut == Cut::beforeServer) {
                ++cuts_;
                break;
            }
            // The request still goes to the server; the first reply data is what ends the
            // connection.
            if (cut == Cut::afterCommit) cutAtReply = true;
            // Only a request's first piece reaches watch, and it runs before the server receives
            // that piece.
            if (begins) watch(std::string_view(buffer, std::size_t(got)));
            if (!sendAll(server, buffer, got)) break;
        }
        if (ends[1].revents) {
            // Any data from the server ends the current request, so the client's next piece starts
            // a new one.
            inRequest = false;
            const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            if (cutAtReply) {
                ++cuts_;
                break;
            }
            if (!sendAll(client, buffer, got)) break;
        }
    }
    ::close(client);
    ::close(server);
}
