/*
 * Builds, checks and stores the BackupRecord for the backup dialog. defaultBackupRecord gives
 * first-start values, and loadOrCreateBackupRecord inserts them when no record exists.
 * checkBackupSettings validates the dialog's input in a fixed order, and saveBackupSettings copies
 * checked input onto the stored record. settingsInputOf goes the other way, turning a record into
 * dialog fields. Paths are trimmed before they are tested and before they are stored.
 */
#include "server/backup/backup_settings.h"

#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "server/backup/backup_rotation.h"

#include <charconv>
#include <system_error>

namespace {

bool folderExists(const std::string &text) {
    std::error_code error;
    const std::string folder = trimmed(text);
    // Text of only whitespace counts as no folder, and a filesystem error counts as not a
    // directory.
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

bool sameFolder(const std::string &one, const std::string &two) {
    std::error_code error;
    // Two paths match when their trimmed text is equal or they name the same folder on disk;
    // equivalent gives false, with an error, when either is missing.
    return trimmed(one) == trimmed(two) || std::filesystem::equivalent(trimmed(one), trimmed(two), error);
}

// The hour field as a number; nothing when it holds none.
std::optional<int> hourNumber(const std::string &text) {
    const std::string digits = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole trimmed text must parse, with an optional minus. " 12 " gives 12, while "12a" and
    // "" give nothing.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return value;
}

}  // namespace

BackupRecord defaultBackupRecord(const std::filesystem::path &databaseFolder, dbDateTime today) {
    BackupRecord record;
    record.lastBackupDate = today;
    setTimeOfDay(record.lastBackupDate, "00:00");
    record.everytime = false;
    record.everyday = true;
    record.lastBackup = 0;
    const std::string folder = databaseFolder.lexically_normal().string();
    // Example: "/data/shopdb" ends in "db" and keeps 3 archives; "/data/shop" keeps 7.
    const bool endsInDb = folder.ends_with("db") || folder.ends_with("db/");
    record.totalBackup = endsInDb ? 3 : 7;
    record.backupPath = false;
    record.backupPath2 = false;
    record.everyhour = false;
    record.hour = 1;
    record.isEveryTime = false;
    return record;
}

BackupRecord loadOrCreateBackupRecord(zelboDatabase &database, dbDateTime today) {
    BackupRecord record;
    if (loadSingle(database, record)) return record;
    record = defaultBackupRecord(database.folder(), today);
    saveSingle(database, record);
    return record;
}

std::optional<SettingsProblem> checkBackupSettings(const BackupSettingsInput &input) {
    if (input.backupPath && !folderExists(input.path))
        return SettingsProblem{input.path + "資料夾不存在.", SettingsField::path};
    if (input.backupPath2 && !folderExists(input.path2))
        return SettingsProblem{input.path2 + "資料夾不存在.", SettingsField::path2};
    if (input.backupPath && input.backupPath2 && sameFolder(input.path, input.path2))
        return SettingsProblem{"兩個備份位置不能相同."};
    // Both limits keep the values within the signed byte the record stores them in.
    if (input.totalBackup >= 128) return SettingsProblem{"保留數目必須小過128."};
    const auto hour = hourNumber(input.hour);
    // A text that is no number, or one too small for the stored byte, is as
    // unusable as one too large.
    if (!hour || *hour >= 128 || *hour < -128) return SettingsProblem{"每小時必須小過128."};
    if (input.everyhour && !input.everytime) return SettingsProblem{"如選擇每小時, 必須選擇每次離開"};
    // hour always holds a value here, since the check above returns when it does not.
    if (input.everyhour && *hour <= 0) return SettingsProblem{"每小時必須輸入-127."};
    return std::nullopt;
}

BackupSettingsInput settingsInputOf(const BackupRecord &record) {
    BackupSettingsInput input;
    input.everytime = record.everytime;
    input.everyday = record.everyday;
    input.everyhour = record.everyhour;
    input.backupPath = record.backupPath;
    input.path = record.path;
    input.backupPath2 = record.backupPath2;
    input.path2 = record.path2;
    input.totalBackup = record.totalBackup;
    input.hour = std::to_string(record.hour);
    input.backupTime = hourMinuteText(record.lastBackupDate);
    return input;
}

void saveBackupSettings(zelboDatabase &database, const BackupSettingsInput &input) {
    BackupRecord record;
    // Starting from the stored record keeps lastBackup and isEveryTime as they are.
    loadSingle(database, record);
    record.everytime = input.everytime;
    record.everyday = input.everyday;
    record.everyhour = input.everyhour;
    record.backupPath = input.backupPath;
    record.backupPath2 = input.backupPath2;
    // A total of 0 or less is stored as 1.
    record.totalBackup = static_cast<std::int8_t>(input.totalBackup < 1 ? 1 : input.totalBackup);
    // A hour text that does not parse keeps the stored hour.
    record.hour = static_cast<std::int8_t>(hourNumber(input.hour).value_or(record.hour));
    record.path = trimmed(input.path);
    record.path2 = trimmed(input.path2);
    setTimeOfDay(record.lastBackupDate, input.backupTime);
    saveSingle(database, record);
}
