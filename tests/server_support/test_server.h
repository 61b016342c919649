#pragma once
// End-to-end test fixture: a real server in a temporary working folder.
//
//   TestServer server({[](RequestTable &table, zelboDatabase &db) { registerListHandler(table, db); }});
//   auto admin = server.login();                  // logged in as ADMIN
//   putText(*admin, "Branch");
//   ASSERT_TRUE(sendRequest(*admin, List));
//   ASSERT_TRUE(receivePacket(*admin));
//   ...
//   server.withDatabase([](zelboDatabase &db) { ... });   // look at what was stored
//
// The server opens `serverDatabase` in a fresh folder (the process's current
// folder while the server lives), creates the first-run records (ADMIN with
// the password `adminPassword`, fast password hashing), serves the session
// handlers (Login, ChangePassword, Logout) plus the areas asked for on
// 127.0.0.1 with an ephemeral port, and records the server log. One
// TestServer at a time per process.
#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/tcp_socket.h"
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"
#include "common/records/record_access.h"
#include "server/core/request_table.h"
#include "server/session/login_registry.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ServerListener;
class RecordingObserver;

using HandlerArea = std::function<void(RequestTable &table, zelboDatabase &database)>;

struct TestServerOptions {
    std::vector<HandlerArea> areas;  // registered after the session handlers
    int maxClient = 4;
    Timeout idleTimeout = std::chrono::seconds(60);
    // Generous: a large request under the sanitizers on a loaded machine is slow.
    Timeout transferTimeout = std::chrono::seconds(120);
    std::string adminPassword = "KTRVO";
};

// What a Login request got back.
struct LoginReply {
    std::int32_t status = Refused;  // the employee's oid when accepted
    Employee employee;              // the wire form of the reply (oid filled in)
    std::string companyName;
    std::uint32_t bodyLength = 0;   // length of the reply body
};

class TestServer {
public:
    explicit TestServer(std::vector<HandlerArea> areas = {});
    explicit TestServer(TestServerOptions options);
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    std::uint16_t port() const;
    std::string address() const;  // "127.0.0.1:<port>"
    const std::filesystem::path &folder() const { return folder_; }
    const std::string &adminPassword() const { return options_.adminPassword; }
    std::int32_t adminOid() const { return adminOid_; }

    // A client connection to the server, not logged in. Throws when the
    // server cannot be reached.
    std::unique_ptr<WWWconnection> connect() const;
    // A client connection logged in as ADMIN, or as the employee; throws
    // when refused.
    std::unique_ptr<WWWconnection> login() const;
    std::unique_ptr<WWWconnection> login(const std::string &id, const std::string &password,
                                         std::int32_t computer = 0) const;

    // Runs `work` inside the exclusive transaction and commits.
    void withDatabase(const std::function<void(zelboDatabase &)> &work);
    // Inserts a record straight into the database; returns its oid.
    template <class T>
    std::int32_t storeRecord(T record) {
        std::int32_t oid = 0;
        withDatabase([&](zelboDatabase &database) { oid = insertRecord(database, record); });
        return oid;
    }
    // The stored record with that oid (default values when there is none).
    template <class T>
    T storedRecord(std::int32_t oid) {
        T record;
        withDatabase([&](zelboDatabase &database) { loadRecord(database, oid, record); });
        return record;
    }
    // Stores a new employee whose password is `password` (hashed as the
    // server stores it) with the given login rights; returns its oid.
    std::int32_t addEmployee(const std::string &id, const std::string &password,
                             std::int32_t permission = 0x1FFFF, std::int32_t hdsn = 0,
                             const std::string &name = "測試員工");
    // Stores the record as given (rights, branch ...) with `password` hashed;
    // an unset messageDate becomes now, as the insert handler sets it.
    std::int32_t addEmployee(Employee employee, const std::string &password);

    // The lines written to the server log so far.
    std::vector<std::string> logLines() const;
    // Waits (a little) until the list of logged-in staff has `count` rows,
    // since a session's clean-up runs on its worker after the client left.
    bool waitForLogins(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    std::vector<LoginRow> logins() const;

    // Ends every session and stops the listener (the destructor does too).
    void stop();
    // Stops serving for good and closes the database, runs `whileClosed`,
    // then opens the database again in the same folder, for a look at what
    // survived (withDatabase).
    void reopenAfter(const std::function<void()> &whileClosed);

private:
    void start();

    TestServerOptions options_;
    std::filesystem::path previousFolder_;
    std::filesystem::path folder_;
    std::unique_ptr<RecordingObserver> observer_;
    std::unique_ptr<ServerListener> listener_;
    std::int32_t adminOid_ = 0;
};

// Client side of the session requests, as the client program sends them.
LoginReply sendLogin(WWWconnection &connection, const std::string &id, const std::string &password,
                     std::int32_t computer = 0, std::int32_t version = 11);
// The bare Logout code; nothing comes back.
bool sendLogout(WWWconnection &connection);
// ChangePassword; the reply status, or Refused when the connection failed.
std::int32_t sendChangePassword(WWWconnection &connection, const std::string &oldPassword,
                                const std::string &newPassword);
// True once the server has closed the connection (a read sees its end).
bool serverClosed(WWWconnection &connection, std::chrono::milliseconds limit = std::chrono::seconds(5));
