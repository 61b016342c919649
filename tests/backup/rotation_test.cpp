// Which archives the daily and closing backups write, and how the rotation
// counter moves.
#include "tests/backup/backup_fixture.h"

#include "server/backup/backup_rotation.h"

#include <functional>

namespace {

// Picks which entry point a step calls: runAutoBackup for daily and backupOnExit for atClose.
enum class Run { daily, atClose };

struct Step {
    Run run;
    int day;
    AutoBackupOutcome outcome;
    // Compared with the complete sorted list of archives found after the step. Every archive is
    // deleted before each step, so this list holds only what the step itself wrote.
    std::vector<std::string> archives;  // written by this step, relative to the working folder
    int lastBackupAfter;
};

struct RotationCase {
    const char *name;
    std::function<void(BackupRecord &, const std::filesystem::path &root)> setup;
    std::vector<Step> steps;
};

// Relative and sorted so the result compares directly with the expected vectors; for example
// "one/QuilloNet0.qbk" sorts before "two/QuilloNet0.qbk".
std::vector<std::string> archivesUnder(const std::filesystem::path &root) {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".qbk")
            found.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(found.begin(), found.end());
    return found;
}

void removeArchives(const std::filesystem::path &root) {
    for (const auto &name : archivesUnder(root)) std::filesystem::remove(root / name);
}

const auto written = AutoBackupOutcome::written;
const auto skipped = AutoBackupOutcome::skipped;

// In the first case the counter is the number of the next archive: the day 1 daily writes archive
// 0 and moves it to 1, the closing backup writes 1T and moves it to 2, and the day 2 daily writes
// 2 and wraps it to 0 because the total is 3.
const RotationCase rotationCases[] = {
    {"three archives with a closing backup in between",
     [](BackupRecord &record, const std::filesystem::path &) {
         record.totalBackup = 3;
         // Without everytime, as in the second case, the closing backup is skipped and the counter
         // stays where it is.
         record.everytime = true;
     },
     {
         {Run::daily, 0, skipped, {}, 0},  // the first start made the record today
         {Run::daily, 1, written, {"QuilloNet0.qbk"}, 1},
         {Run::daily, 1, skipped, {}, 1},
         {Run::atClose, 1, written, {"QuilloNet1T.qbk"}, 2},
         {Run::daily, 2, written, {"QuilloNet2.qbk"}, 0},
         {Run::daily, 3, written, {"QuilloNet0.qbk"}, 1},
     }},
    {"both locations in use",
     [](BackupRecord &record, const std::filesystem::path &root) {
         std::filesystem::create_directory(root / "one");
         std::filesystem::create_directory(root / "two");
         record.backupPath = record.backupPath2 = true;
         record.path = (root / "one").string();
         // The blanks around the second location are ignored: the archive still lands in the
         // folder "two".
         record.path2 = " " + (root / "two").string() + " ";
     },
     {
         {Run::daily, 1, written, {"one/QuilloNet0.qbk", "two/QuilloNet0.qbk"}, 1},
         {Run::atClose, 1, skipped, {}, 1},
     }},
    {"a missing or blank location falls back to the database folder",
     [](BackupRecord &record, const std::filesystem::path &root) {
         record.backupPath = record.backupPath2 = true;
         record.path = (root / "missing").string();
         // The two unusable locations together still give one archive in the database folder, not
         // one for each location.
         record.path2 = "   ";
     },
     {{Run::daily, 1, written, {"QuilloNet0.qbk"}, 1}}},
    {"an unticked location is not used",
     [](BackupRecord &record, const std::filesystem::path &root) {
         std::filesystem::create_directory(root / "one");
         std::filesystem::create_directory(root / "two");
         // A path whose box is not ticked is ignored even though the folder exists.
         record.path = (root / "one").string();
         record.backupPath2 = true;
         record.path2 = (root / "two").string();
     },
     {{Run::daily, 1, written, {"two/QuilloNet0.qbk"}, 1}}},
    {"a last backup dated in the future",
     [](BackupRecord &record, const std::filesystem::path &) { record.lastBackupDate = testDay(5); },
     {
         {Run::daily, 0, written, {"QuilloNet0.qbk"}, 1},
         {Run::daily, 0, skipped, {}, 1},
     }},
    {"a total lowered below the counter",
     [](BackupRecord &record, const std::filesystem::path &) {
         // A counter above the lowered total still names archive 5 this once, and then wraps to 0.
         record.lastBackup = 5;
         record.totalBackup = 3;
     },
     {{Run::daily, 1, written, {"QuilloNet5.qbk"}, 0}}},
    {"daily backups switched off",
     [](BackupRecord &record, const std::filesystem::path &) { record.everyday = false; },
     {{Run::daily, 1, skipped, {}, 0}}},
};

}  // namespace

class RotationTest : public BackupFixture {};

TEST_F(RotationTest, ArchivesAndCounterFollowTheSettings) {
    for (const RotationCase &rotation : rotationCases) {
        SCOPED_TRACE(rotation.name);
        // The record made by the first service stays in the database for later cases; fresh keeps
        // its values so the case can be undone at the end.
        auto service = makeService();
        BackupRecord record = storedRecord();
        const BackupRecord fresh = record;
        rotation.setup(record, folder_);
        storeRecord(record);
        for (std::size_t i = 0; i < rotation.steps.size(); ++i) {
            const Step &step = rotation.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            removeArchives(folder_);
            now_ = day(step.day);
            // Only the outcome, the archives on disk and the stored counter are checked; the
            // service is reused across the steps of one case.
            const auto outcome = step.run == Run::daily ? service->runAutoBackup() : service->backupOnExit();
            EXPECT_EQ(outcome, step.outcome);
            EXPECT_EQ(archivesUnder(folder_), step.archives);
            EXPECT_EQ(storedRecord().lastBackup, step.lastBackupAfter);
        }
        // Resets the folders, the clock and the record, so each case starts from the state the
        // first start left behind.
        removeArchives(folder_);
        std::filesystem::remove_all(folder_ / "one");
        std::filesystem::remove_all(folder_ / "two");
        now_ = day(0);
        storeRecord(fresh);
    }
}

// A daily backup moves lastBackupDate to today but keeps its previous time of day, 08:30. A
// closing backup leaves the date alone and only sets isEveryTime, which the daily backup clears.
TEST_F(RotationTest, DailyBackupKeepsTheBackupTimeAndRecordsItsKind) {
    auto service = makeService();
    BackupRecord record = storedRecord();
    record.everytime = true;
    record.lastBackupDate = day(-3);
    ASSERT_TRUE(setTimeOfDay(record.lastBackupDate, "08:30"));
    storeRecord(record);

    now_ = day(0);
    ASSERT_EQ(service->runAutoBackup(), AutoBackupOutcome::written);
    dbDateTime expected = day(0);
    ASSERT_TRUE(setTimeOfDay(expected, "08:30"));
    EXPECT_EQ(storedRecord().lastBackupDate, expected);
    EXPECT_FALSE(storedRecord().isEveryTime);

    ASSERT_EQ(service->backupOnExit(), AutoBackupOutcome::written);
    EXPECT_EQ(storedRecord().lastBackupDate, expected);  // a closing backup is no daily one
    EXPECT_TRUE(storedRecord().isEveryTime);
}

// nextArchiveNumber wraps at the total (6 of 7 gives 0, 5 of 3 gives 0) and gives 0 for a total of
// 0. lastArchiveNumber is the number one before the counter, wrapping to total minus one, so
// counter 0 of 5 gives 4.
TEST(BackupRotation, NumbersWrapAndLastWrittenNumber) {
    EXPECT_EQ(nextArchiveNumber(6, 7), 0);
    EXPECT_EQ(nextArchiveNumber(5, 3), 0);
    EXPECT_EQ(nextArchiveNumber(0, 0), 0);  // a damaged total must not divide by zero

    BackupRecord record;
    record.totalBackup = 5;
    record.lastBackup = 0;
    EXPECT_EQ(lastArchiveNumber(record), 4);
    record.lastBackup = 3;
    EXPECT_EQ(lastArchiveNumber(record), 2);
}
