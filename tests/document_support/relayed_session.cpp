/*
 * Logs a ServerSession in through the cutting relay and checks that the login was accepted. For
 * the object's lifetime, the global reconnect hook logs that session in again. The destructor
 * unhooks the reconnect before logging out.
 */
#include "tests/document_support/relayed_session.h"

#include "client/shell/state/client_state.h"

#include <gtest/gtest.h>

RelayedSession::RelayedSession(const TestServer &server) : RelayedSession(server, "ADMIN", server.adminPassword()) {}

RelayedSession::RelayedSession(const TestServer &server, const std::string &id, const std::string &password)
    : relay(server.port()) {
    const LoginResult login = session.login(relay.address(), {id, password, 0});
    EXPECT_EQ(login.status, LoginStatus::accepted);
    clientState().reconnect = [this] { return session.reconnect().status == LoginStatus::accepted; };
}

RelayedSession::~RelayedSession() {
    clientState().reconnect = nullptr;
    session.logout();
}
