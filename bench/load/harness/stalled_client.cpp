#include "bench/load/harness/stalled_client.h"

#include "common/protocol/transport.h"

#include <chrono>
#include <stdexcept>

StalledClient::StalledClient(const std::string &address, const SessionScript &script, RequestKind kind)
    : kind_(std::move(kind)) {
    std::string error;
    if (!connection_.connectToServer(address, ConnectOptions{3, std::chrono::milliseconds(100)}, error))
        throw std::runtime_error("stalled client: " + error);
    if (script.open && !script.open(connection_, session_)) throw std::runtime_error("stalled client: no login");
    // A send that cannot go on gives up soon, so that stopping never waits long.
    connection_.transferTimeout = std::chrono::milliseconds(200);
    thread_ = std::thread([this] { send(); });
}

StalledClient::~StalledClient() {
    stopping_ = true;
    thread_.join();
    connection_.closeSocket();
}

void StalledClient::send() {
    bool sending = true;
    while (!stopping_) {
        if (!sending) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the server is stuck: wait for the end
            continue;
        }
        connection_.outputUsed = 0;
        kind_.build(connection_, session_);
        sending = sendRequest(connection_, kind_.code);
        if (sending) ++sent_;
    }
}
