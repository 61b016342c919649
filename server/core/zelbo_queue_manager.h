#pragma once
// A fixed pool of connections and worker threads. The listener accepts each
// client into a free connection and queues it; a worker serves it for the
// whole session and gives it back. While every connection is in use no
// client is accepted: newcomers wait in the listen backlog.
#include "common/protocol/www_connection.h"
#include "server/core/zelbo_server_api.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ZelboQueueManager {
public:
    // Both counts must be at least 1; the workers start at once.
    ZelboQueueManager(ZelboServerApi &api, int workerCount, int connectionCount);
    // Stops and waits for every worker.
    ~ZelboQueueManager();
    ZelboQueueManager(const ZelboQueueManager &) = delete;
    ZelboQueueManager &operator=(const ZelboQueueManager &) = delete;

    // The accept loop, run on the listener thread; returns when an accept
    // fails or the manager is stopped.
    void start();
    // Stops accepting and ends the active sessions by shutting their
    // sockets. Thread-safe; returns without waiting.
    void stop();
    // Waits until every worker has left its loop.
    void join();

private:
    void handle();
    static WWWconnection *pop(WWWconnection *&list);
    static void push(WWWconnection *&list, WWWconnection *connection);

    std::vector<std::unique_ptr<WWWconnection>> connections;
    WWWconnection *freeList = nullptr;
    WWWconnection *waitList = nullptr;  // last in, first out
    std::mutex mutex;
    std::condition_variable go;    // a connection is waiting, or stop
    std::condition_variable done;  // a connection is free again, or stop
    std::vector<std::thread> workers;
    ZelboServerApi &api;
    ZelboServerApi *server;  // null once stopped
};
