#pragma once
// A real server on 127.0.0.1 (ephemeral port) over a database in a fresh
// temporary folder, serving a handler table of the test's own, and clients
// that talk to it through WWWconnection.
#include "common/db/zelbo_database.h"
#include "common/protocol/www_connection.h"
#include "server/core/server_listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Handlers of the test table:
//   Login (1): body int32 oid -> session := oid, reply the oid.
//   Get (5): body text -> reply Ok and the text.
//   Insert (6): body text -> writes a Probe row with it, then throws when
//               the text is "fail", else replies Ok.
//   List (9): replies the input and output capacities the connection had
//             when the request began.
//   ChangePassword (3): replies Ok (must never run before login).
//   Logout (11): counts its calls; unbinds and ends a logged-in session.
class ServerLoopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the listener with the test table.
    void startServer(const ListenerSettings &settings);

    std::unique_ptr<WWWconnection> connectClient();
    // Sends the request and reads its reply; false when the session is gone.
    bool request(WWWconnection &client, std::int32_t code,
                 const std::function<void(WWWconnection &)> &body = {});
    bool login(WWWconnection &client, std::int32_t employee);
    // True when the server closed the client's session.
    bool sessionEnded(WWWconnection &client);

    int count(const char *table);
    // Polls until the condition holds (at most a few seconds).
    static bool eventually(const std::function<bool()> &condition);

    std::filesystem::path previousFolder_;
    std::filesystem::path folder_;
    zelboDatabase database_;
    std::unique_ptr<ServerListener> listener_;
    std::atomic<int> logouts_{0};
    std::atomic<int> logins_{0};
    std::atomic<int> passwordChanges_{0};
};
