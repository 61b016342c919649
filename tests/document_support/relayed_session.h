#pragma once
// A window's connection through a CuttingProxy, logged in as ADMIN (or as
// the employee given), with the program's reconnect pointed at it (as the
// main window points it at its own session) for as long as it lives.
#include "client/shell/session/server_session.h"
#include "tests/client_support/cutting_proxy.h"
#include "tests/server_support/test_server.h"

#include <string>

class RelayedSession {
public:
    explicit RelayedSession(const TestServer &server);
    RelayedSession(const TestServer &server, const std::string &id, const std::string &password);
    ~RelayedSession();
    RelayedSession(const RelayedSession &) = delete;
    RelayedSession &operator=(const RelayedSession &) = delete;

    WWWconnection &connection() { return session.connection(); }

    CuttingProxy relay;
    ServerSession session{ConnectOptions{1, std::chrono::milliseconds(10)}};
};
