// A save whose reply is lost because the server was killed: once the server
// committed, its mark is found after the restart.
#include "common/protocol/protocol_codes.h"
#include "common/protocol/save_mark.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/record_forms.h"
#include "tests/server_support/save_mark_client.h"
#include "tests/serverapp/program/server_process.h"
#include "tests/serverapp/support/admin_client.h"
#include "tests/serverapp/support/working_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Waits for the server's "Port: " line and reads the number after it. It gives 0 when the program
// ended or time ran out first.
std::uint16_t listeningPort(ServerProcess &server) {
    const auto port = server.waitForLine("Port: ");
    return port ? static_cast<std::uint16_t>(std::stoi(*port)) : 0;
}

// The reply has reached this end of the connection, unread: the server
// answers a change only once it is on disk.
bool replyArrives(WWWconnection &client) {
    // 6000 polls 10 ms apart give the reply about a minute to arrive. Nothing is read off the
    // socket; pending input alone shows the server answered.
    for (int waited = 0; waited < 6000; ++waited) {
        if (client.socket->hasPendingInput()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// Runs the real program twice in one working folder. The first run is killed with SIGKILL right
// after it answers a marked insert, and the second must still find that mark.
TEST(KilledServer, AMarkedInsertCommittedBeforeTheKillIsFoundAfterTheRestart) {
    WorkingFolder folder;
    const std::string mark = freshSaveMark();
    {
        ServerProcess server({"--port", "0"});
        const std::uint16_t port = listeningPort(server);
        ASSERT_NE(port, 0) << server.output();
        const auto client = loginToServer(port, "ADMIN", "KTRVO");
        ASSERT_TRUE(client) << server.output();
        // The mark goes with the next write, which is the Branch insert sent below.
        ASSERT_EQ(markNextWrite(*client, mark), Ok);
        Branch branch;
        branch.id = "K9";
        branch.name = "斷電分店";
        putText(*client, "Branch");
        packBranch(branch, *client);
        ASSERT_TRUE(sendRequest(*client, Insert));
        ASSERT_TRUE(replyArrives(*client));
        server.signal(SIGKILL);
        // A process ended by a signal gives no exit code, so waitForExit returns nothing.
        EXPECT_FALSE(server.waitForExit()) << "killed, no exit code";
    }
    ServerProcess server({"--port", "0"});
    const std::uint16_t port = listeningPort(server);
    ASSERT_NE(port, 0) << server.output();
    const auto client = loginToServer(port, "ADMIN", "KTRVO");
    ASSERT_TRUE(client) << server.output();
    const SaveMarkFinding found = findMark(*client, mark);
    EXPECT_TRUE(found.stored);
    EXPECT_EQ(found.table, "Branch");
    EXPECT_EQ(found.number, "K9");
    EXPECT_EQ(found.write, Insert);
    EXPECT_GT(found.oid, 0);
    // A mark that was never used is reported as not stored, so a found mark really came from the
    // insert.
    EXPECT_FALSE(findMark(*client, freshSaveMark()).stored);
}
