#pragma once
// Which archives the automatic backups write: where, under which number, and
// whether the daily one is due.
#include "common/core/date_time.h"
#include "common/records/settings_records.h"

#include <filesystem>
#include <string>
#include <vector>

// The backup locations in use: each ticked location whose trimmed text is
// not empty and names an existing folder; the database folder when none
// qualifies.
std::vector<std::filesystem::path> backupFolders(const BackupRecord &record,
                                                 const std::filesystem::path &databaseFolder);

// The number after n in a rotation of `total` archives. A total below 1
// counts as 1, so a damaged record cannot divide by zero.
int nextArchiveNumber(int n, int total);

// The number of the archive the automatic backups wrote last.
int lastArchiveNumber(const BackupRecord &record);

// True when daily backups are on and `lastBackupDate` is not on the same
// local calendar day as `now` (an earlier or a later day, or never).
bool dailyBackupDue(const BackupRecord &record, dbDateTime now);

// The stamp of `now`'s local calendar day at the time of day of `timeOfDay`
// (the backup time the settings keep in `lastBackupDate`).
dbDateTime sameTimeOnDay(dbDateTime timeOfDay, dbDateTime now);

std::string trimmed(const std::string &text);
