/*
 * Checks that removeLeftoverBackupFiles deletes only this database's scratch files, both in the
 * database folder and in the ticked backup location, and keeps archives, another database's
 * scratch files and names that only look like scratch files.
 */
#include "server/backup/leftover_files.h"

#include "tests/backup/backup_fixture.h"

#include <fstream>

namespace {

using LeftoverFilesTest = BackupFixture;

void touch(const std::filesystem::path &file) { std::ofstream(file) << "x"; }

TEST_F(LeftoverFilesTest, ScratchFilesOfThisDatabaseGoAndEverythingElseStays) {
    const std::filesystem::path elsewhere = folder_ / "archives";
    std::filesystem::create_directory(elsewhere);
    // The returned service is dropped at once; it is created only for its side effect of storing
    // the backup record.
    makeService();  // creates the backup record
    BackupRecord record = storedRecord();
    record.path = elsewhere.string();
    record.backupPath = true;
    storeRecord(record);

    const std::vector<std::filesystem::path> leftovers = {
        folder_ / ".QuilloNet.qdb.snapshot.tmp-a1B2c3",  // a killed backup's snapshot
        folder_ / ".QuilloNet.qdb.tmp-Zz9900",           // a killed restore's inflated copy
        elsewhere / ".QuilloNet3.qbk.tmp-q1w2e3",        // a half-written archive
    };
    // The name ending in .tmp-toolong has seven characters after .tmp-, while every removed
    // leftover has six, so a longer suffix is not treated as a scratch name.
    const std::vector<std::filesystem::path> kept = {
        folder_ / "QuilloNet3.qbk",
        folder_ / ".Other.qdb.tmp-a1B2c3",        // another database's
        folder_ / ".QuilloNet3.qbk.tmp-toolong",  // not a scratch name
        elsewhere / "QuilloNet3.qbk",
    };
    for (const auto &file : leftovers) touch(file);
    for (const auto &file : kept) touch(file);

    const auto removed = removeLeftoverBackupFiles(database_);
    EXPECT_EQ(removed.size(), leftovers.size());
    for (const auto &file : leftovers) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto &file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(database_.filePath()));
}

}  // namespace
