// Archives on disk: what they hold, how they survive failures, and restoring
// them over the live database.
#include "tests/backup/backup_fixture.h"

#include "server/backup/database_restore.h"
#include "common/protocol/protocol_codes.h"
#include "server/journal/write_journal.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The branch codes of a database file, read without the server's wrapper.
std::vector<std::string> branchCodesIn(const std::filesystem::path &file) {
    std::vector<std::string> codes;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM Branch ORDER BY id", -1, &select, nullptr) == SQLITE_OK)
        while (sqlite3_step(select) == SQLITE_ROW)
            codes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return codes;
}

int shell(const std::string &command) { return std::system(command.c_str()); }

// The file name stored in a gzip header (FNAME), or "" when it has none.
std::string gzipMemberName(const std::string &archive) {
    if (archive.size() < 10 || (archive[3] & 0x08) == 0) return "";
    return std::string(archive.c_str() + 10);
}

}  // namespace

class ArchiveTest : public BackupFixture {
protected:
    RestoreResult restore(const std::filesystem::path &archive, RestoreHooks hooks = {}) {
        if (!hooks.stopServing) hooks.stopServing = [this] { ++stops_; };
        return restoreDatabase(database_, archive, hooks, [this](const std::string &line) { log_.push_back(line); });
    }
    int stops_ = 0;
};

TEST_F(ArchiveTest, RoundTripRestoresTheBackedUpData) {
    addBranch("A");
    auto service = makeService();
    const auto archive = folder_ / "manual.qbk";
    ASSERT_TRUE(service->backupToFile(archive));
    EXPECT_EQ(modeOf(archive), 0600u);
    EXPECT_EQ(gzipMemberName(readFile(archive)), "QuilloNet.qdb");

    // An operator can recover it with standard tools.
    ASSERT_EQ(shell("gzip -dc '" + archive.string() + "' > '" + (folder_ / "by-hand.qdb").string() + "'"), 0);
    EXPECT_EQ(branchCodesIn(folder_ / "by-hand.qdb"), std::vector<std::string>{"A"});

    addBranch("B");
    RestoreHooks hooks;
    hooks.stopServing = [this] {
        // Serving stops while the old database is still in place.
        EXPECT_EQ(branchCodes(), (std::vector<std::string>{"A", "B"}));
        ++stops_;
    };
    const RestoreResult result = restore(archive, hooks);
    ASSERT_EQ(result.outcome, RestoreOutcome::restored) << result.reason;
    EXPECT_EQ(stops_, 1);
    ASSERT_TRUE(database_.isOpen());
    EXPECT_EQ(branchCodes(), std::vector<std::string>{"A"});
    EXPECT_EQ(modeOf(database_.filePath()), 0600u);
    // The database as it was before the restore is kept.
    EXPECT_EQ(branchCodesIn(databaseCopyBeforeRestore(database_)), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(logHas("資料庫修復完成"));
    // The restored database takes new records as usual.
    addBranch("C");
    EXPECT_EQ(branchCodes(), (std::vector<std::string>{"A", "C"}));
}

// The marks of saves are part of the data: a restore brings back those of
// the writes it brings back, and no other.
TEST_F(ArchiveTest, RestoreKeepsTheMarksOfTheWritesItRestores) {
    const auto markedInsert = [this](const std::string &code, const std::string &mark) {
        const std::int32_t oid = addBranch(code);
        database_.beginExclusive();
        appendJournal(database_, {"Branch", oid, code, Insert, 1, now_}, mark);
        database_.commit();
    };
    const std::string kept(32, 'a');
    const std::string later(32, 'b');
    markedInsert("A", kept);
    auto service = makeService();
    const auto archive = folder_ / "manual.qbk";
    ASSERT_TRUE(service->backupToFile(archive));
    markedInsert("B", later);

    ASSERT_EQ(restore(archive).outcome, RestoreOutcome::restored);
    database_.beginRead();
    const SaveMarkFinding found = findMarkedWrite(database_, kept);
    const bool laterFound = findMarkedWrite(database_, later).stored;
    database_.commit();
    EXPECT_TRUE(found.stored);
    EXPECT_EQ(found.number, "A");
    EXPECT_FALSE(laterFound);
}

TEST_F(ArchiveTest, ManualBackupSplitsIntoVolumesNamedAfterTheFileName) {
    for (int i = 0; i < 200; ++i) addBranch("B" + std::to_string(i));
    auto service = makeService();
    // A dot in the folder must not cut the volume base short.
    const auto target = folder_ / "disk.one";
    std::filesystem::create_directory(target);
    const auto archive = target / "QuilloNet.qbk";

    std::vector<int> asked;
    VolumeHooks volumes;
    volumes.volumeCapacity = [](const std::filesystem::path &) { return 4096; };
    volumes.needVolume = [&](int volume) {
        asked.push_back(volume);
        return true;
    };
    int lastPercent = -1;
    ASSERT_TRUE(service->backupToFile(archive, volumes, [&](int percent) { lastPercent = percent; }));
    EXPECT_EQ(lastPercent, 100);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.front(), 2);
    EXPECT_EQ(std::filesystem::file_size(archive), 4096u);
    EXPECT_TRUE(std::filesystem::exists(target / "QuilloNet.002"));
    EXPECT_TRUE(std::filesystem::exists(target / "QuilloNet.003"));

    // The volumes in order are the whole archive.
    ASSERT_EQ(shell("cd '" + target.string() + "' && cat QuilloNet.qbk QuilloNet.0* | gzip -dc > joined.qdb"), 0);
    EXPECT_EQ(branchCodesIn(target / "joined.qdb").size(), 200u);

    addBranch("later");
    std::vector<int> asked_again;
    RestoreHooks hooks;
    hooks.needVolume = [&](int volume) {
        asked_again.push_back(volume);
        return true;
    };
    ASSERT_EQ(restore(archive, hooks).outcome, RestoreOutcome::restored);
    EXPECT_EQ(asked_again, asked);
    EXPECT_EQ(branchCodes().size(), 200u);
}

TEST_F(ArchiveTest, BackupNeverReplacesTheLiveDatabaseOrItsCompanions) {
    addBranch("A");
    auto service = makeService();
    const std::string live = database_.filePath();
    // A name typed into the save dialog may be any of these.
    for (const std::string &target : {live, std::string("QuilloNet.qdb"), folder_.string() + "/./QuilloNet.qdb",
                                     live + "-wal", live + "-shm", live + ".lock"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(service->backupToFile(target));
    }
    EXPECT_TRUE(logHas("資料庫備份失敗"));
    EXPECT_EQ(readFile(live).substr(0, 16), std::string("SQLite format 3", 16));
    database_.close();
    ASSERT_TRUE(database_.open("QuilloNet")) << database_.openErrorText();
    EXPECT_EQ(branchCodes(), std::vector<std::string>{"A"});
}

TEST_F(ArchiveTest, CancelledVolumeFailsTheBackup) {
    for (int i = 0; i < 200; ++i) addBranch("B" + std::to_string(i));
    auto service = makeService();
    VolumeHooks volumes;
    volumes.volumeCapacity = [](const std::filesystem::path &) { return 4096; };
    volumes.needVolume = [](int) { return false; };
    EXPECT_FALSE(service->backupToFile(folder_ / "QuilloNet.qbk", volumes, {}));
    EXPECT_TRUE(logHas("資料庫備份失敗"));
}

TEST_F(ArchiveTest, FailedWriteKeepsThePreviousArchiveAndTheCounter) {
    addBranch("A");
    auto service = makeService();
    now_ = day(1);
    ASSERT_EQ(service->runAutoBackup(), AutoBackupOutcome::written);
    const std::string previous = readFile(folder_ / "QuilloNet0.qbk");
    BackupRecord record = storedRecord();
    record.lastBackup = 0;  // so the next daily backup replaces archive 0
    storeRecord(record);
    const BackupRecord before = storedRecord();

    // The disk fills up part-way through the next archive.
    std::size_t room = 100;
    auto fullDisk = [&room](int fd, const void *data, std::size_t size) {
        if (size > room) {
            errno = ENOSPC;
            return false;
        }
        room -= size;
        return writeWholeBuffer(fd, data, size);
    };
    addBranch("B");
    auto failing = makeService(fullDisk);
    now_ = day(2);
    EXPECT_EQ(failing->runAutoBackup(), AutoBackupOutcome::failed);
    EXPECT_EQ(readFile(folder_ / "QuilloNet0.qbk"), previous);
    EXPECT_EQ(storedRecord(), before);
    EXPECT_TRUE(logHas("資料庫備份失敗"));
    for (const auto &name : filesIn(folder_)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;

    // The next check tries again, and succeeds once there is room.
    EXPECT_EQ(service->runAutoBackup(), AutoBackupOutcome::written);
    EXPECT_EQ(storedRecord().lastBackup, 1);
}

TEST_F(ArchiveTest, UnusableArchiveIsRefusedAndNothingChanges) {
    addBranch("A");
    auto service = makeService();
    const auto good = folder_ / "good.qbk";
    ASSERT_TRUE(service->backupToFile(good));
    const std::string bytes = readFile(good);
    addBranch("B");

    // Sound gzip streams of files that must not become the database.
    const auto gzipOf = [this](const std::string &name, const std::string &content) {
        writeFile(folder_ / name, content);
        EXPECT_EQ(shell("gzip -c '" + (folder_ / name).string() + "' > '" + (folder_ / name).string() + ".gz'"), 0);
        return readFile(folder_ / (name + ".gz"));
    };
    ASSERT_EQ(shell("gzip -dc '" + good.string() + "' > '" + (folder_ / "good.db").string() + "'"), 0);
    std::string damagedDatabase = readFile(folder_ / "good.db");
    ASSERT_GT(damagedDatabase.size(), 4u * 4096);
    for (std::size_t i = 2 * 4096; i < 4 * 4096; ++i) damagedDatabase[i] = static_cast<char>(i * 7);
    sqlite3 *other = nullptr;
    sqlite3_open((folder_ / "other.db").c_str(), &other);
    sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    struct Case {
        const char *name;
        std::string archive;
        ArchiveProblem problem;
    };
    // A run of bytes, not one: a single byte may hold only bits the inflater
    // never uses (seen: the archive then gives back every byte as it was).
    std::string flipped = bytes;
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) flipped[i] ^= 0x55;
    std::string badChecksum = bytes;
    badChecksum[bytes.size() - 6] ^= 0x01;  // inside the CRC32 of the trailer
    const Case cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), ArchiveProblem::incomplete},
        {"without its trailer", bytes.substr(0, bytes.size() - 8), ArchiveProblem::incomplete},
        {"damaged data", flipped, ArchiveProblem::damaged},
        {"wrong checksum", badChecksum, ArchiveProblem::damaged},
        {"data after the end", bytes + "extra", ArchiveProblem::damaged},
        {"a gzip of something else", gzipOf("text.txt", "not a database at all, only some text\n"),
         ArchiveProblem::notOurDatabase},
        {"a damaged database", gzipOf("damaged.db", damagedDatabase), ArchiveProblem::damaged},
        {"another program's database", gzipOf("other.db", readFile(folder_ / "other.db")),
         ArchiveProblem::notOurDatabase},
        {"empty", "", ArchiveProblem::incomplete},
    };
    // A cut-short archive has no further volume to ask for.
    std::vector<int> asked;
    RestoreHooks hooks;
    hooks.needVolume = [&](int volume) {
        asked.push_back(volume);
        return true;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto archive = folder_ / "bad.qbk";
        writeFile(archive, c.archive);
        log_.clear();
        const RestoreResult result = restore(archive, hooks);
        EXPECT_EQ(result.outcome, RestoreOutcome::refused);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(stops_, 0);
        // The log names the archive and says why in the owner's words.
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_EQ(log_[0], "資料庫修復失敗: " + archive.string() + " (" + restoreFailureText(result) + ")");
        EXPECT_EQ(branchCodes(), (std::vector<std::string>{"A", "B"}));
    }
    const RestoreResult missing = restore(folder_ / "missing.qbk");
    EXPECT_EQ(missing.outcome, RestoreOutcome::refused);
    EXPECT_EQ(restoreFailureText(missing), "無法讀取備份檔.");
    for (const auto &name : filesIn(folder_)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(ArchiveTest, RestoreThatCannotKeepACopyLeavesTheDatabaseInPlace) {
    addBranch("A");
    auto service = makeService();
    const auto archive = folder_ / "manual.qbk";
    ASSERT_TRUE(service->backupToFile(archive));
    addBranch("B");

    // Something in the way of the copy of the live database.
    std::filesystem::create_directories(databaseCopyBeforeRestore(database_) / "in the way");
    const RestoreResult result = restore(archive);
    EXPECT_EQ(result.outcome, RestoreOutcome::failed);
    EXPECT_EQ(stops_, 1);
    ASSERT_TRUE(database_.isOpen());
    EXPECT_EQ(branchCodes(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(logHas("資料庫修復失敗"));
}
