#pragma once
// The BackupRecord settings: the record a first start creates, and the checks
// and saving of the backup dialog, as plain functions the dialog calls.
#include "common/core/date_time.h"
#include "common/records/settings_records.h"

#include <filesystem>
#include <optional>
#include <string>

class zelboDatabase;

// Daily backups at 00:00 of `today`, 7 archives in the database folder (3
// when the folder's path ends in "db").
BackupRecord defaultBackupRecord(const std::filesystem::path &databaseFolder, dbDateTime today);

// The stored record; the default one is inserted when there is none. Runs
// inside the exclusive transaction the caller holds.
BackupRecord loadOrCreateBackupRecord(zelboDatabase &database, dbDateTime today);

// What the backup dialog shows, as the user left it.
struct BackupSettingsInput {
    bool everytime = false;
    bool everyday = true;
    bool everyhour = false;
    bool backupPath = false;
    std::string path;
    bool backupPath2 = false;
    std::string path2;
    int totalBackup = 7;       // the up-down's position
    std::string hour = "1";    // the hour field's text
    std::string backupTime = "00:00";
};

enum class SettingsField { path, path2, none };

struct SettingsProblem {
    std::string message;                   // shown with the message box
    SettingsField focus = SettingsField::none;  // the field that gets the focus
};

// The dialog's checks in their order; the first that fails, or nothing when
// the settings may be saved.
std::optional<SettingsProblem> checkBackupSettings(const BackupSettingsInput &input);

// The dialog's fields for a stored record.
BackupSettingsInput settingsInputOf(const BackupRecord &record);

// Stores checked settings; the rotation counter and the kind of the last
// backup stay as they are. Runs inside the caller's exclusive transaction.
void saveBackupSettings(zelboDatabase &database, const BackupSettingsInput &input);
