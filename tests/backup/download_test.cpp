// SendClient and SendBackup end to end: a real server on a loopback port.
#include "tests/backup/backup_fixture.h"

#include "common/core/zlib_stream.h"
#include "common/protocol/little_endian.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/backup/download_handlers.h"
#include "server/core/server_globals.h"
#include "tests/server_support/test_server.h"

#include <chrono>
#include <random>

namespace {

TestServer startServer() {
    return TestServer({[](RequestTable &table, zelboDatabase &database) { registerBackupHandlers(table, database); }});
}

std::int32_t readInt32(WWWconnection &connection) {
    unsigned char bytes[4];
    readRaw(connection, bytes, sizeof bytes);
    return static_cast<std::int32_t>(loadLittleEndian<std::uint32_t>(bytes));
}

struct Download {
    std::int32_t size = 0;
    std::string name;
    std::string bytes;
};

// Reads a raw download stream: size, and when it is not 0 the name and data.
Download download(WWWconnection &connection, std::int32_t code) {
    EXPECT_TRUE(sendRequest(connection, code));
    Download result;
    result.size = readInt32(connection);
    if (result.size <= 0) return result;
    for (char c = 0; readRaw(connection, &c, 1), c != 0;) result.name += c;
    // Plain bytes, no acknowledged pieces: read no more than a piece at a time.
    result.bytes.resize(static_cast<std::size_t>(result.size));
    for (std::size_t done = 0; done < result.bytes.size(); done += 8192)
        readRaw(connection, result.bytes.data() + done,
                static_cast<std::uint32_t>(std::min<std::size_t>(8192, result.bytes.size() - done)));
    return result;
}


std::string randomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char &c : bytes) c = static_cast<char>(random() % 16);  // compressible, not trivially
    return bytes;
}

void setBackupRecord(TestServer &server, const std::function<void(BackupRecord &)> &change) {
    server.withDatabase([&](zelboDatabase &database) {
        BackupRecord record;
        loadSingle(database, record);
        change(record);
        saveSingle(database, record);
    });
}

void writeArchive(const std::filesystem::path &file, const std::string &bytes, int ageSeconds) {
    writeFile(file, bytes);
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(ageSeconds));
}

}  // namespace

TEST(ClientDownload, SendsTheCompressedProgramToAnyone) {
    TestServer server = startServer();
    const std::string program = randomBytes(200'000);  // several pieces of the stream
    writeFile(server.folder() / "QuilloClient.exe", program);

    auto client = server.connect();  // an updater has not logged in
    const Download got = download(*client, SendClient);
    EXPECT_EQ(got.name, "QuilloClient.exe");
    EXPECT_EQ(got.bytes.size(), static_cast<std::size_t>(got.size));
    std::string inflated;
    ASSERT_TRUE(zlibDecompress(got.bytes, inflated));
    EXPECT_EQ(inflated, program);

    // An empty program file: the size 0 alone, and the session goes on.
    writeFile(server.folder() / "QuilloClient.exe", "");
    EXPECT_EQ(download(*client, SendClient).size, 0);
    EXPECT_EQ(download(*client, SendClient).size, 0);
}

TEST(ClientDownload, MissingProgramEndsTheSession) {
    TestServer server = startServer();
    auto client = server.connect();
    ASSERT_TRUE(sendRequest(*client, SendClient));
    EXPECT_TRUE(serverClosed(*client));
}

TEST(BackupDownload, NeedsALoginWithTheAdvancedRight) {
    TestServer server = startServer();
    setBackupRecord(server, [](BackupRecord &) {});
    writeFile(server.folder() / "QuilloNet6.qbk", "archive");

    // Refused as the stream of an empty file, and the session goes on.
    auto stranger = server.connect();
    EXPECT_EQ(download(*stranger, SendBackup).size, 0);

    server.addEmployee("CLERK", "pw", 0x1FFFF & ~backupDownloadRight);
    auto clerk = server.login("CLERK", "pw");
    EXPECT_EQ(download(*clerk, SendBackup).size, 0);
    EXPECT_EQ(download(*clerk, SendBackup).size, 0);

    auto admin = server.login();
    const Download got = download(*admin, SendBackup);
    EXPECT_EQ(got.name, "QuilloNet6.qbk");  // lastBackup 0 of 7: the last one written is 6
    EXPECT_EQ(got.bytes, "archive");
}

TEST(BackupDownload, PicksTheNewestArchiveOfTheLastNumber) {
    TestServer server = startServer();
    std::filesystem::create_directory(server.folder() / "one");
    setBackupRecord(server, [&](BackupRecord &record) {
        record.lastBackup = 3;
        record.backupPath = true;
        record.path = (server.folder() / "one").string();
    });
    auto admin = server.login();

    // Nothing written yet: the size 0 alone.
    EXPECT_EQ(download(*admin, SendBackup).size, 0);

    writeArchive(server.folder() / "one/QuilloNet2.qbk", "daily", 60);
    writeArchive(server.folder() / "one/QuilloNet1.qbk", "older number", 0);
    writeArchive(server.folder() / "QuilloNet2.qbk", "not a backup location", 0);
    Download got = download(*admin, SendBackup);
    EXPECT_EQ(got.name, "QuilloNet2.qbk");
    EXPECT_EQ(got.bytes, "daily");

    // A backup at closing made after it is newer.
    writeArchive(server.folder() / "one/QuilloNet2T.qbk", "at closing", 10);
    got = download(*admin, SendBackup);
    EXPECT_EQ(got.name, "QuilloNet2T.qbk");
    EXPECT_EQ(got.bytes, "at closing");
}

TEST(BackupDownload, ServesARealArchiveThatRestoresByHand) {
    TestServer server = startServer();
    {
        dbDateTime today = testDay(30);  // the first start makes the record
        BackupService service(serverDatabase, BackupEnvironment{[&] { return today; }, [](auto &) {}, writeWholeBuffer});
        today = testDay(31);
        ASSERT_EQ(service.runAutoBackup(), AutoBackupOutcome::written);
    }
    auto admin = server.login();
    const Download got = download(*admin, SendBackup);
    EXPECT_EQ(got.name, "QuilloNet0.qbk");
    EXPECT_EQ(got.bytes, readFile(server.folder() / "QuilloNet0.qbk"));
    // The session goes on after the stream.
    EXPECT_EQ(download(*admin, SendBackup).bytes, got.bytes);
}
