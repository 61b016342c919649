// The real program end to end: first start in an empty folder, a client
// logging in, a second server refused, and SIGTERM closing it in order.
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "tests/serverapp/program/server_process.h"
#include "tests/serverapp/support/admin_client.h"
#include "tests/serverapp/support/working_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

std::uint16_t listeningPort(ServerProcess &server) {
    const auto port = server.waitForLine("Port: ");
    return port ? static_cast<std::uint16_t>(std::stoi(*port)) : 0;
}

void backUpAtClosing() {
    zelboDatabase database;
    ASSERT_TRUE(database.open("QuilloNet")) << database.openErrorText();
    database.beginExclusive();
    BackupRecord settings;
    ASSERT_TRUE(loadSingle(database, settings));
    settings.everytime = true;
    saveSingle(database, settings);
    database.commit();
}

std::string storedAdministratorHash() {
    zelboDatabase database;
    if (!database.open("QuilloNet")) return database.openErrorText();
    database.beginRead();
    SqlStatement select(database, "SELECT password FROM Employee WHERE id = 'ADMIN'");
    const std::string hash = select.step() ? select.columnText(0) : std::string();
    database.commit();
    return hash;
}

bool isGzipFile(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[2] = {};
    in.read(reinterpret_cast<char *>(magic), 2);
    return in && magic[0] == 0x1f && magic[1] == 0x8b;
}

}  // namespace

TEST(ServerProgram, StartsServesAndStopsCleanlyOnSigterm) {
    WorkingFolder folder;
    const std::filesystem::path atClosing = folder.path() / "QuilloNet0T.qbk";
    {
        ServerProcess server({"--port", "0"});
        const std::uint16_t port = listeningPort(server);
        ASSERT_NE(port, 0) << server.output();
        EXPECT_TRUE(loginToServer(port, "ADMIN", "KTRVO")) << server.output();

        ServerProcess second({"--port", "0"});
        EXPECT_EQ(second.waitForExit(), 1);
        EXPECT_NE(second.output().find("資料庫不能同時開啟."), std::string::npos) << second.output();

        server.signal(SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0) << server.output();
    }
    EXPECT_FALSE(std::filesystem::exists(atClosing));

    backUpAtClosing();
    ServerProcess server({"--port", "0"});
    const std::uint16_t port = listeningPort(server);
    ASSERT_NE(port, 0) << server.output();
    // A session still open at the signal is ended by the server.
    const auto client = loginToServer(port, "ADMIN", "KTRVO");
    EXPECT_TRUE(client) << server.output();
    server.signal(SIGINT);
    EXPECT_EQ(server.waitForExit(), 0) << server.output();
    EXPECT_TRUE(isGzipFile(atClosing)) << server.output();
}

// The program reads no switch that would make its password hashes cheaper:
// the first administrator's hash is made at the interactive limits whatever
// its environment says.
TEST(ServerProgram, HashesPasswordsAtFullCostWhateverTheEnvironmentSays) {
    WorkingFolder folder;
    {
        ServerProcess server({"--port", "0"}, {"QUILLO_PWHASH_FAST=1"});
        ASSERT_NE(listeningPort(server), 0) << server.output();
        server.signal(SIGTERM);
        ASSERT_EQ(server.waitForExit(), 0) << server.output();
    }
    EXPECT_EQ(storedAdministratorHash().rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << storedAdministratorHash();
}
