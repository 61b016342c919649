/*
 * Runs the test server against a database in a fresh temporary folder and gives tests a small
 * client toolkit. SetUp makes the folder current and opens the database there, startServer builds
 * a handler table whose counters the tests watch, and connectClient dials the listener's ephemeral
 * port. The request helpers write a body, send the code and read one reply. TearDown stops the
 * listener before the database closes, since the handlers use it.
 */
#include "server_fixture.h"

#include "common/db/sql_statement.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"

#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

void ServerLoopTest::SetUp() {
    previousFolder_ = std::filesystem::current_path();
    // mkdtemp replaces the XXXXXX in place, so the folder name is read back from pattern
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-loop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    ASSERT_TRUE(database_.open("QuilloNet"));
    database_.execute("CREATE TABLE Probe (text TEXT)");
}

void ServerLoopTest::TearDown() {
    if (listener_) listener_->stop();
    database_.close();
    std::filesystem::current_path(previousFolder_);
    std::filesystem::remove_all(folder_);
}

void ServerLoopTest::startServer(const ListenerSettings &settings) {
    RequestTable table;
    table[Login] = [this](WWWconnection &c) {
        if (!receivePacket(c)) return 1;
        c.session = getInt32(c);
        ++logins_;
        putInt32(c, *c.session);
        return 1;
    };
    table[Get] = [](WWWconnection &c) {
        if (!receivePacket(c)) return 1;
        const std::string text = getText(c);
        putInt32(c, Ok);
        putText(c, text);
        return 1;
    };
    // The row goes in under an exclusive transaction before the "fail" check, so the throw comes
    // after a write has already been made.
    table[Insert] = [this](WWWconnection &c) {
        if (!receivePacket(c)) return 1;
        const std::string text = getText(c);
        database_.beginExclusive();
        SqlStatement(database_, "INSERT INTO Probe (text) VALUES (?)").bind(1, text).run();
        if (text == "fail") throw std::runtime_error("refused by the test");
        putInt32(c, Ok);
        return 1;
    };
    table[List] = [](WWWconnection &c) {
        // Taken before receivePacket so the reply shows the capacities the request started with,
        // not any growth this body caused.
        const std::uint32_t input = c.inputCapacity, output = c.outputCapacity;
        if (!receivePacket(c)) return 1;
        putInt32(c, static_cast<std::int32_t>(input));
        putInt32(c, static_cast<std::int32_t>(output));
        return 1;
    };
    table[ChangePassword] = [this](WWWconnection &c) {
        if (!receivePacket(c)) return 1;
        ++passwordChanges_;
        putInt32(c, Ok);
        return 1;
    };
    // Reads no body. Returns 0 for a logged-in session and 1 otherwise; the tests expect the 0
    // case to end the session.
    table[Logout] = [this](WWWconnection &c) {
        ++logouts_;
        const bool loggedIn = c.session.has_value();
        c.session.reset();
        return loggedIn ? 0 : 1;
    };
    listener_ = std::make_unique<ServerListener>(database_, table);
    ASSERT_TRUE(listener_->start("127.0.0.1:0", settings));
}

std::unique_ptr<WWWconnection> ServerLoopTest::connectClient() {
    auto client = std::make_unique<WWWconnection>();
    client->transferTimeout = 5s;
    std::string error;
    const std::string address = "127.0.0.1:" + std::to_string(listener_->port());
    if (!client->connectToServer(address, {1, 0ms}, error)) throw std::runtime_error(error);
    return client;
}

bool ServerLoopTest::request(WWWconnection &client, std::int32_t code,
                             const std::function<void(WWWconnection &)> &body) {
    if (body) body(client);
    return sendRequest(client, code) && receivePacket(client);
}

bool ServerLoopTest::login(WWWconnection &client, std::int32_t employee) {
    return request(client, Login, [&](WWWconnection &c) { putInt32(c, employee); }) &&
           getInt32(client) == employee;
}

// A closed session shows as a failed receive that leaves Refused and the text "Server
// disconnected." in the input; the && order makes those reads happen only after the failure.
bool ServerLoopTest::sessionEnded(WWWconnection &client) {
    return !receivePacket(client) && getInt32(client) == Refused &&
           std::string(getString(client)) == "Server disconnected.";
}

int ServerLoopTest::count(const char *table) {
    SqlStatement rows(database_, std::string("SELECT count(*) FROM ") + table);
    rows.step();
    return rows.columnInt(0);
}

// Checks every 2 ms and gives up once 5 s have passed with the condition still false.
bool ServerLoopTest::eventually(const std::function<bool()> &condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}
