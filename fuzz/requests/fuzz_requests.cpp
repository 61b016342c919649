// One client session made of the fuzzer's bytes, served by the server's own
// request loop with every handler over a scratch database: command codes,
// lengths and bodies of any request. The first byte chooses whether the
// session starts logged in as the administrator (odd) or not.
//
// The database keeps what earlier inputs stored, as a server would; a crash
// found here is reproduced as an ordinary end-to-end test.
#include "common/db/sql_statement.h"
#include "common/protocol/tcp_socket.h"
#include "common/protocol/www_connection.h"
#include "fuzz/support/scratch_folder.h"
#include "server/app/logic/server_handlers.h"
#include "server/core/server_globals.h"
#include "server/core/zelbo_server_api.h"
#include "server/session/password_hash.h"
#include "server/setup/first_run_records.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct ScratchServer {
    std::unique_ptr<ZelboServerApi> api;
    std::int32_t admin = 0;

    ScratchServer() {
        scratchFolder();
        setFastPasswordHashing(true);
        if (!serverDatabase.open("QuilloNet")) std::abort();
        serverDatabase.execute("PRAGMA synchronous=OFF");  // a scratch database: no flush per change
        serverDatabase.beginExclusive();
        createFirstRunRecords(serverDatabase, defaultAdminPassword);
        SqlStatement find(serverDatabase, "SELECT oid FROM Employee WHERE id = 'ADMIN'");
        if (find.step()) admin = find.columnInt(0);
        serverDatabase.commit();
        RequestTable table;
        registerServerHandlers(table, serverDatabase);
        api = std::make_unique<ZelboServerApi>(serverDatabase, std::move(table));
        // Smaller than the server's own: the fuzzer's inputs are small, and a
        // large announced body must not stall a run.
        api->bodyLimit = 1024 * 1024;
    }
};

// The client end: sends the input, then reads and drops every reply until
// the server closes the session.
void playClient(int fd, const std::uint8_t *data, std::size_t size) {
    std::thread reader([fd] {
        char replies[65536];
        while (::read(fd, replies, sizeof replies) > 0) {
        }
    });
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    reader.join();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static ScratchServer server;
    if (size < 1) return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
    std::thread client(playClient, ends[1], data + 1, size - 1);

    WWWconnection connection;
    connection.attachSocket(std::make_unique<TcpSocket>(ends[0]));
    connection.transferTimeout = 2s;
    connection.bodyLimit = server.api->bodyLimit;
    connection.loginBodyLimit = server.api->loginBodyLimit;
    if (data[0] & 1) connection.session = server.admin;
    server.api->serve(connection);
    client.join();
    return 0;
}
