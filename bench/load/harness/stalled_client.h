#pragma once
// A client that stops reading: it logs in, then sends requests of one kind
// one after another on a thread of its own and never reads a reply, until
// it is destroyed. The server soon blocks sending one of the replies.
#include "bench/load/harness/request_kind.h"

#include <atomic>
#include <string>
#include <thread>

class StalledClient {
public:
    // Throws std::runtime_error when it cannot connect or log in.
    StalledClient(const std::string &address, const SessionScript &script, RequestKind kind);
    // Stops sending and closes the connection (the server's send then fails).
    ~StalledClient();
    StalledClient(const StalledClient &) = delete;
    StalledClient &operator=(const StalledClient &) = delete;

    // Requests handed to the socket so far.
    std::uint64_t sent() const { return sent_.load(); }

private:
    void send();

    WWWconnection connection_;
    SessionContext session_;
    RequestKind kind_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> sent_{0};
    std::thread thread_;
};
