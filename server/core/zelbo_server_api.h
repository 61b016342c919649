#pragma once
// The listening socket and the session loop of one client: read a command
// code, run its handler, commit, send the reply, until the session ends.
#include "common/db/zelbo_database.h"
#include "common/protocol/tcp_socket.h"
#include "common/protocol/www_connection.h"
#include "common/records/login_limits.h"
#include "server/core/request_table.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class ZelboServerApi {
public:
    ZelboServerApi(zelboDatabase &database, RequestTable handlers);
    virtual ~ZelboServerApi();
    ZelboServerApi(const ZelboServerApi &) = delete;
    ZelboServerApi &operator=(const ZelboServerApi &) = delete;

    // Listens on "<host>:<port>" (empty host or "localhost": every
    // interface). On failure writes the reason to stderr and returns false.
    bool open(const std::string &listenAddress, int backlog = 5);
    // Blocks until a client connects and gives it to the connection. False
    // when accept failed (reported to stderr unless cancelled).
    bool connect(WWWconnection &connection);
    // Wakes a blocked connect; thread-safe.
    void cancel();
    void close();
    // The whole session of one connected client; ends with its socket closed.
    virtual bool serve(WWWconnection &connection);

    // The port actually listened on (useful after opening port 0).
    std::uint16_t port() const;

    std::atomic<bool> cancelled{false};
    std::string address;
    zelboDatabase &database;
    RequestTable handlers;
    const std::int32_t handlerCount = requestSlotCount;
    std::unique_ptr<ListeningSocket> listener;

    // Time allowed for the next command code; negative: no limit.
    Timeout readTimeout{-1};
    // Given to each connection for the reads and writes inside a request.
    Timeout transferTimeout = std::chrono::seconds(180);
    // Largest request body before and after a successful Login. The first
    // always holds the longest Login a valid employee can send.
    static constexpr std::uint32_t defaultLoginBodyLimit = 4096;
    static_assert(longestLoginBody <= defaultLoginBodyLimit);
    std::uint32_t loginBodyLimit = defaultLoginBodyLimit;
    std::uint32_t bodyLimit = 64u * 1024 * 1024;

private:
    bool readCommandCode(WWWconnection &connection, std::int32_t &code);
    int dispatch(WWWconnection &connection, std::int32_t code);
    int runLogout(WWWconnection &connection);
    int refuse(WWWconnection &connection, std::int32_t code);
    void recordFailure(const WWWconnection &connection, std::int32_t code);
    void endSession(WWWconnection &connection, bool keepChanges);
    void releaseConnection(WWWconnection &connection);
};
