/*
 * Runs a real server for end-to-end tests inside a fresh temporary folder. The constructor changes
 * into that folder, opens the global serverDatabase, seeds first-run records, installs a
 * RecordingObserver and starts a listener on a system-chosen loopback port. Tests connect or log
 * in through the helpers, add data with withDatabase or addEmployee, and read log lines and
 * logins. stop checks each piece before tearing it down, then restores the previous directory. The
 * free functions at the end speak the Login, Logout and ChangePassword requests from the client
 * side.
 */
#include "tests/server_support/test_server.h"

#include "common/db/sql_statement.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/employee_forms.h"
#include "server/core/server_globals.h"
#include "server/core/server_listener.h"
#include "server/session/password_hash.h"
#include "server/session/server_events.h"
#include "server/session/session_handlers.h"
#include "server/setup/first_run_records.h"
#include "tests/server_support/recording_observer.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
    // passed and then returned as the path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::int32_t findEmployeeOid(zelboDatabase &database, const std::string &id) {
    SqlStatement find(database, "SELECT oid FROM Employee WHERE id = ? ORDER BY oid LIMIT 1");
    find.bind(1, id);
    // Returns 0 when no employee has this id. With duplicates, the lowest oid wins.
    return find.step() ? find.columnInt(0) : 0;
}

}  // namespace

TestServer::TestServer(std::vector<HandlerArea> areas) : TestServer(TestServerOptions{std::move(areas)}) {}

TestServer::TestServer(TestServerOptions options) : options_(std::move(options)) {
    // Set before first-run records hash the admin password; the setting is process-wide.
    setFastPasswordHashing(true);
    previousFolder_ = std::filesystem::current_path();
    folder_ = makeTemporaryFolder();
    try {
        start();
    } catch (...) {
        // The destructor does not run when a constructor throws, so a partly started server is
        // torn down here.
        stop();
        throw;
    }
}

void TestServer::start() {
    // Done first so that anything open creates under a relative name lands in the folder stop
    // deletes.
    std::filesystem::current_path(folder_);
    reportDiskFailure(serverDatabase);
    if (!serverDatabase.open("QuilloNet"))
        throw std::runtime_error("cannot open the test database: " + serverDatabase.openErrorText());
    withDatabase([&](zelboDatabase &database) {
        createFirstRunRecords(database, options_.adminPassword);
        adminOid_ = findEmployeeOid(database, "ADMIN");
    });

    observer_ = std::make_unique<RecordingObserver>();
    setServerObserver(observer_.get());

    RequestTable table;
    registerSessionHandlers(table, serverDatabase);
    // Session handlers are registered first, then each requested area adds its handlers to the
    // same table before the listener takes it.
    for (const HandlerArea &area : options_.areas) area(table, serverDatabase);
    listener_ = std::make_unique<ServerListener>(serverDatabase, std::move(table));
    ListenerSettings settings;
    settings.maxClient = options_.maxClient;
    settings.idleTimeout = options_.idleTimeout;
    settings.transferTimeout = options_.transferTimeout;
    // Port 0 lets the system pick a free port; port() reads it back from the listener.
    if (!listener_->start("127.0.0.1:0", settings)) throw std::runtime_error("cannot start the test server");
}

TestServer::~TestServer() { stop(); }

void TestServer::stop() {
    // Sessions stop before the observer is unset and the database closes.
    if (listener_) listener_->stop();
    listener_.reset();
    if (observer_) {
        setServerObserver(nullptr);
        observer_.reset();
    }
    if (serverDatabase.isOpen()) serverDatabase.close();
    if (!folder_.empty()) {
        // Errors are ignored here because the destructor calls stop, and a destructor must not
        // throw.
        std::error_code ignored;
        std::filesystem::current_path(previousFolder_, ignored);
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

// The listener is not restarted after reopening, so port() returns 0 from then on.
void TestServer::reopenAfter(const std::function<void()> &whileClosed) {
    if (listener_) listener_->stop();
    listener_.reset();
    serverDatabase.close();
    whileClosed();
    if (!serverDatabase.open("QuilloNet"))
        throw std::runtime_error("cannot open the test database again: " + serverDatabase.openErrorText());
}

std::uint16_t TestServer::port() const { return listener_ ? listener_->port() : 0; }

std::string TestServer::address() const { return "127.0.0.1:" + std::to_string(port()); }

std::unique_ptr<WWWconnection> TestServer::connect() const {
    auto connection = std::make_unique<WWWconnection>();
    connection->transferTimeout = options_.transferTimeout;
    std::string error;
    if (!connection->connectToServer(address(), ConnectOptions{1, std::chrono::milliseconds(0)}, error))
        throw std::runtime_error("cannot connect to the test server: " + error);
    return connection;
}

std::unique_ptr<WWWconnection> TestServer::login() const { return login("ADMIN", options_.adminPassword); }

std::unique_ptr<WWWconnection> TestServer::login(const std::string &id, const std::string &password,
                                                 std::int32_t computer) const {
    auto connection = connect();
    const LoginReply reply = sendLogin(*connection, id, password, computer);
    // A negative status throws with its code; otherwise sendLogin has stored the status as the
    // employee oid.
    if (reply.status < 0) throw std::runtime_error("login of " + id + " refused: " + std::to_string(reply.status));
    return connection;
}

// Runs work inside an exclusive transaction and commits it. On an exception it calls rollback and
// then commit before rethrowing.
void TestServer::withDatabase(const std::function<void(zelboDatabase &)> &work) {
    serverDatabase.beginExclusive();
    try {
        work(serverDatabase);
    } catch (...) {
        serverDatabase.rollback();
        serverDatabase.commit();
        throw;
    }
    serverDatabase.commit();
}

std::int32_t TestServer::addEmployee(const std::string &id, const std::string &password, std::int32_t permission,
                                     std::int32_t hdsn, const std::string &name) {
    Employee employee;
    employee.id = id;
    employee.name = name;
    employee.permission = permission;
    employee.hdsn = hdsn;
    return addEmployee(employee, password);
}

std::int32_t TestServer::addEmployee(Employee employee, const std::string &password) {
    employee.password = hashPassword(password);
    // A caller-set messageDate is kept; only unsetDate is replaced with the current time.
    if (employee.messageDate == unsetDate) employee.messageDate = currentDateTime();
    std::int32_t oid = 0;
    withDatabase([&](zelboDatabase &database) { oid = insertRecord(database, employee); });
    return oid;
}

std::vector<std::string> TestServer::logLines() const { return observer_ ? observer_->lines() : std::vector<std::string>{}; }

// Reads the server's global login list, not the observer's last loginsChanged copy.
std::vector<LoginRow> TestServer::logins() const { return serverLogins().snapshot(); }

bool TestServer::waitForLogins(size_t count, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every 2 ms for an exact match. A count that overshoots keeps waiting until the
    // deadline and then returns false.
    while (serverLogins().count() != count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

LoginReply sendLogin(WWWconnection &connection, const std::string &id, const std::string &password,
                     std::int32_t computer, std::int32_t version) {
    // The body is written before sendRequest, in the order version, computer, id, password.
    putInt32(connection, version);
    putInt32(connection, computer);
    putText(connection, id);
    putText(connection, password);
    LoginReply reply;
    // On a failed send or receive, the default reply comes back unchanged.
    if (!sendRequest(connection, Login) || !receivePacket(connection)) return reply;
    reply.bodyLength = connection.inputLength;
    reply.status = getInt32(connection);
    if (reply.status >= 0) {
        unpackEmployee(reply.employee, connection);
        // The status doubles as the oid and overrides whatever unpackEmployee read.
        reply.employee.oid = reply.status;
        reply.companyName = getText(connection);
    }
    return reply;
}

bool sendLogout(WWWconnection &connection) { return sendRequest(connection, Logout); }

std::int32_t sendChangePassword(WWWconnection &connection, const std::string &oldPassword,
                                const std::string &newPassword) {
    putText(connection, oldPassword);
    putText(connection, newPassword);
    // A lost connection reports Refused, just like a server refusal.
    if (!sendRequest(connection, ChangePassword) || !receivePacket(connection)) return Refused;
    return getInt32(connection);
}

bool serverClosed(WWWconnection &connection, std::chrono::milliseconds limit) {
    if (!connection.socket) return true;
    const auto start = std::chrono::steady_clock::now();
    char byte;
    // A byte arriving means the connection is still open. A failed read counts as closed only if
    // it failed before the limit elapsed; a plain timeout returns false.
    if (connection.socket->readExact(&byte, 1, limit)) return false;
    return std::chrono::steady_clock::now() - start < limit;
}
