/*
 * Keeps a connection pool on two intrusive stacks, free and waiting, under one mutex. The accept
 * loop pops a free connection, accepts into it unlocked, pushes it onto waiting and wakes a
 * worker. The worker serves the whole session unlocked, then returns the connection and signals
 * done. A null server doubles as the stop flag for both loops.
 */
#include "server/core/zelbo_queue_manager.h"

#include <stdexcept>

ZelboQueueManager::ZelboQueueManager(ZelboServerApi &api, int workerCount, int connectionCount)
    : api(api), server(&api) {
    if (workerCount < 1 || connectionCount < 1)
        throw std::invalid_argument("the server needs at least one worker and one connection");
    for (int i = 0; i < connectionCount; ++i)
        connections.push_back(std::make_unique<WWWconnection>());
    // Pushing in reverse leaves connections[0] at the head of freeList.
    for (auto it = connections.rbegin(); it != connections.rend(); ++it) push(freeList, it->get());
    // Each worker blocks on go until a connection waits or the manager stops.
    for (int i = 0; i < workerCount; ++i) workers.emplace_back([this] { handle(); });
}

ZelboQueueManager::~ZelboQueueManager() {
    stop();
    join();
}

WWWconnection *ZelboQueueManager::pop(WWWconnection *&list) {
    WWWconnection *connection = list;
    list = connection->next;
    connection->next = nullptr;
    return connection;
}

void ZelboQueueManager::push(WWWconnection *&list, WWWconnection *connection) {
    connection->next = list;
    list = connection;
}

void ZelboQueueManager::start() {
    std::unique_lock lock(mutex);
    while (server) {
        done.wait(lock, [this] { return !server || freeList; });
        if (!server) break;
        WWWconnection *connection = pop(freeList);
        ZelboServerApi *accepting = server;
        // The lock is dropped during accept so workers can return connections and stop can run
        // meanwhile.
        lock.unlock();
        const bool accepted = accepting->connect(*connection);
        lock.lock();
        // A connection accepted after stop is closed unserved and returned to the free list.
        if (!accepted || !server) {
            connection->closeSocket();  // accepted while stopping: never served
            push(freeList, connection);
            break;
        }
        push(waitList, connection);
        go.notify_one();
    }
}

void ZelboQueueManager::stop() {
    std::lock_guard lock(mutex);
    server = nullptr;
    api.cancel();
    for (auto &connection : connections) connection->interrupt();
    go.notify_all();
    done.notify_all();
}

void ZelboQueueManager::join() {
    for (auto &worker : workers)
        if (worker.joinable()) worker.join();
}

void ZelboQueueManager::handle() {
    std::unique_lock lock(mutex);
    for (;;) {
        go.wait(lock, [this] { return !server || waitList; });
        if (!server) break;
        WWWconnection *connection = pop(waitList);
        ZelboServerApi *serving = server;
        lock.unlock();
        const bool served = serving->serve(*connection);
        // stop is called while the mutex is unlocked; since stop locks it, calling it here with
        // the lock held would deadlock.
        if (!served) stop();
        lock.lock();
        push(freeList, connection);
        done.notify_one();
    }
}
