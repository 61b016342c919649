#pragma once
// The server's network side as the server window and tests drive it: start
// listening, serve clients on a pool of workers, stop cleanly.
#include "common/db/zelbo_database.h"
#include "server/core/request_table.h"
#include "server/core/zelbo_queue_manager.h"
#include "server/core/zelbo_server_api.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

struct ListenerSettings {
    int maxClient = 6;  // workers and pooled connections
    // Clients beyond the pool wait in the listen queue until a session ends.
    // A queue shorter than the clients waiting makes the kernel drop their
    // connections or, with SYN cookies, reset them later: those sessions are
    // lost although they only had to wait.
    int backlog = 128;
    Timeout idleTimeout = std::chrono::seconds(60);       // wait for the next command
    Timeout transferTimeout = std::chrono::seconds(180);  // every read inside a request
};

class ServerListener {
public:
    ServerListener(zelboDatabase &database, RequestTable handlers);
    ~ServerListener();
    ServerListener(const ServerListener &) = delete;
    ServerListener &operator=(const ServerListener &) = delete;

    // Listens on "<host>:<port>" ("localhost:8125" when empty) and starts the
    // listener thread. False when the port cannot be bound (the reason went
    // to stderr), the listener already runs or maxClient or backlog is below 1.
    bool start(const std::string &address, const ListenerSettings &settings = {});
    // Stops accepting, ends every active session (its Logout clean-up runs)
    // and waits for the listener and every worker. Nothing uses the database
    // after it returns. Call it without holding the database lock: a worker
    // may be waiting for it.
    void stop();

    bool isRunning() const { return thread_.joinable(); }
    std::uint16_t port() const { return api_.port(); }
    ZelboServerApi &api() { return api_; }

private:
    void serverThread();

    ZelboServerApi api_;
    std::unique_ptr<ZelboQueueManager> manager_;
    std::thread thread_;
};
