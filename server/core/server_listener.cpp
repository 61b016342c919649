/*
 * Owns the server API, the queue manager and the listener thread. start binds the socket and
 * spawns the thread running the accept loop; stop ends it and closes the socket.
 */
#include "server/core/server_listener.h"

ServerListener::ServerListener(zelboDatabase &database, RequestTable handlers)
    : api_(database, std::move(handlers)) {}

ServerListener::~ServerListener() { stop(); }

bool ServerListener::start(const std::string &address, const ListenerSettings &settings) {
    // These checks run before the socket opens, so a refused call leaves nothing bound.
    if (isRunning() || settings.maxClient < 1 || settings.backlog < 1) return false;
    if (!api_.open(address.empty() ? "localhost:8125" : address, settings.backlog)) return false;
    api_.readTimeout = settings.idleTimeout;
    api_.transferTimeout = settings.transferTimeout;
    manager_ = std::make_unique<ZelboQueueManager>(api_, settings.maxClient, settings.maxClient);
    thread_ = std::thread([this] { serverThread(); });
    return true;
}

void ServerListener::serverThread() {
    // Blocks in the accept loop until an accept fails or stop is called.
    manager_->start();
    // An accept failure ends the loop: the sessions end with it.
    manager_->stop();
    manager_->join();
}

void ServerListener::stop() {
    if (!isRunning()) return;
    manager_->stop();
    thread_.join();
    // The manager is destroyed only after the thread using it has been joined.
    manager_.reset();
    api_.close();
}
