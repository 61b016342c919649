#pragma once
// A relay between the client and a real server that can lose one reply: the
// request reaches the server whole, the server carries it out and answers,
// but the client's connection is closed instead, as when the network fails
// at that moment. For requests and replies of one piece (64 KiB) at most.
//
//     CuttingRelay relay(server->address());
//     ... the client logs in at relay.address() ...
//     relay.cutNextReply();
//
// Each connection accepted gets its own connection to the server.
#include "common/protocol/tcp_socket.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CuttingRelay {
public:
    explicit CuttingRelay(std::string serverAddress);
    ~CuttingRelay();
    CuttingRelay(const CuttingRelay &) = delete;
    CuttingRelay &operator=(const CuttingRelay &) = delete;

    std::string address() const;  // "127.0.0.1:<port>"
    void cutNextReply() { cut_ = true; }

private:
    void serve();
    void relay(TcpSocket &client);

    std::string server_;
    std::unique_ptr<ListeningSocket> listener_;
    std::atomic<bool> cut_{false};
    std::mutex mutex_;
    TcpSocket *client_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;
};
