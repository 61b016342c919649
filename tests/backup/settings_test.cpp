// The settings record of a first start and the checks and saving of the
// backup dialog.
#include "tests/backup/backup_fixture.h"

#include "server/backup/backup_settings.h"

// A default record is dated midnight of the given day, backs up daily at hour 1 and keeps 7
// archives. The one exception here is a folder whose name ends in "db", which keeps 3.
TEST(BackupSettings, DefaultRecordKeepsThreeArchivesWhenTheFolderEndsInDb) {
    const dbDateTime noon = testDay(0);
    dbDateTime midnight = noon;
    // Sets the copy's time to midnight on the same day. The assert stops the test if the time text
    // is refused, since the date comparison below would then mean nothing.
    ASSERT_TRUE(setTimeOfDay(midnight, "00:00"));

    const BackupRecord record = defaultBackupRecord("/srv/quillo", noon);
    EXPECT_EQ(record.lastBackupDate, midnight);
    EXPECT_TRUE(record.everyday);
    EXPECT_FALSE(record.everytime);
    EXPECT_EQ(record.totalBackup, 7);
    EXPECT_EQ(record.hour, 1);
    EXPECT_EQ(defaultBackupRecord("/srv/quillodb", noon).totalBackup, 3);
}

// Adds nothing to BackupFixture. The tests use its folder_, database_ and stored-record helpers.
class SettingsCheckTest : public BackupFixture {};

TEST_F(SettingsCheckTest, FirstFailingCheckGivesItsMessage) {
    // Folder "one" really exists, so the duplicate case passes the existence check and reaches the
    // sameness check. "missing" is never created.
    std::filesystem::create_directory(folder_ / "one");
    const std::string one = (folder_ / "one").string();
    const std::string missing = (folder_ / "missing").string();

    // Each case makes one change to a default input, which passes on its own. An empty message
    // means no problem is expected, and focus is the field the problem points at.
    struct Case {
        const char *name;
        std::function<void(BackupSettingsInput &)> change;
        std::string message;  // empty: the settings pass
        SettingsField focus;
    };
    const Case cases[] = {
        {"valid", [](BackupSettingsInput &) {}, "", SettingsField::none},
        {"location one ticked but blank", [](BackupSettingsInput &in) { in.backupPath = true; },
         "資料夾不存在.", SettingsField::path},
        {"location two missing",
         [&](BackupSettingsInput &in) {
             // The message for location two starts with the missing path. In the blank location
             // one case the same text appears with nothing in front.
             in.backupPath2 = true;
             in.path2 = missing;
         },
         missing + "資料夾不存在.", SettingsField::path2},
        {"the same folder twice, spelt differently",
         [&](BackupSettingsInput &in) {
             // "one" and "one/" name the same folder, so the check must compare folders rather
             // than strings. This problem names no focus field.
             in.backupPath = in.backupPath2 = true;
             in.path = one;
             in.path2 = one + "/";
         },
         "兩個備份位置不能相同.", SettingsField::none},
        {"too many archives", [](BackupSettingsInput &in) { in.totalBackup = 128; },
         "保留數目必須小過128.", SettingsField::none},
        {"hours too large", [](BackupSettingsInput &in) { in.hour = "128"; }, "每小時必須小過128.",
         SettingsField::none},
        {"hours not a number", [](BackupSettingsInput &in) { in.hour = "x"; }, "每小時必須小過128.",
         SettingsField::none},
        {"hourly without closing backups", [](BackupSettingsInput &in) { in.everyhour = true; },
         "如選擇每小時, 必須選擇每次離開", SettingsField::none},
        {"hourly with no hours",
         [](BackupSettingsInput &in) {
             // Hourly backups need closing backups too, so both are set. That way the hour count
             // of 0 is what fails.
             in.everyhour = in.everytime = true;
             in.hour = "0";
         },
         "每小時必須輸入-127.", SettingsField::none},
    };
    // Each case gets a fresh input, and the trace names the case in any failure.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackupSettingsInput input;
        c.change(input);
        const auto problem = checkBackupSettings(input);
        if (c.message.empty()) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        // ASSERT ends the whole test, not just this case, because dereferencing an empty problem
        // below would be invalid.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->focus, c.focus);
    }
}

// Saving the dialog must write the settings but keep lastBackup and isEveryTime, the rotation
// state already stored.
TEST_F(SettingsCheckTest, SavingLeavesTheRotationAlone) {
    auto service = makeService();
    BackupRecord record = storedRecord();
    // Non-default rotation values, so a save that reset them would show up in the checks below.
    record.lastBackup = 4;
    record.isEveryTime = true;
    storeRecord(record);

    BackupSettingsInput input = settingsInputOf(record);
    input.everytime = true;
    input.totalBackup = 9;
    input.backupPath = true;
    // The padded path must come back trimmed, as checked against folder_ below.
    input.path = "  " + folder_.string() + "  ";
    // The backup time is stored as the time of day of lastBackupDate, and read back from there.
    input.backupTime = "21:45";
    ASSERT_FALSE(checkBackupSettings(input).has_value());
    // The save runs inside an exclusive transaction, committed before the record is read back.
    database_.beginExclusive();
    saveBackupSettings(database_, input);
    database_.commit();

    const BackupRecord saved = storedRecord();
    EXPECT_EQ(saved.lastBackup, 4);
    EXPECT_TRUE(saved.isEveryTime);
    EXPECT_TRUE(saved.everytime);
    EXPECT_EQ(saved.totalBackup, 9);
    EXPECT_EQ(saved.path, folder_.string());
    EXPECT_EQ(hourMinuteText(saved.lastBackupDate), "21:45");
    // Round trip: rebuilding the dialog input from the saved record gives back the same time text.
    EXPECT_EQ(settingsInputOf(saved).backupTime, "21:45");
}
