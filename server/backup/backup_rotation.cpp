/*
 * Backup scheduling helpers: which folders take a backup, which archive number comes next or last,
 * and whether the daily backup is due. Dates are compared after their time is set to 00:00, so
 * only the calendar day counts.
 */
#include "server/backup/backup_rotation.h"

#include <system_error>

namespace {

dbDateTime startOfDay(dbDateTime date) {
    setTimeOfDay(date, "00:00");
    return date;
}

void addIfUsable(std::vector<std::filesystem::path> &folders, bool ticked, const std::string &text) {
    const std::string folder = trimmed(text);
    std::error_code error;
    // A folder counts only when ticked, non-blank after trimming and an existing directory; a
    // failed check counts as not a directory.
    if (ticked && !folder.empty() && std::filesystem::is_directory(folder, error))
        folders.emplace_back(folder);
}

}  // namespace

std::string trimmed(const std::string &text) {
    const char *space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // Trims spaces, tabs and line breaks from both ends; an all-blank text gives an empty string.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::vector<std::filesystem::path> backupFolders(const BackupRecord &record,
                                                 const std::filesystem::path &databaseFolder) {
    std::vector<std::filesystem::path> folders;
    addIfUsable(folders, record.backupPath, record.path);
    addIfUsable(folders, record.backupPath2, record.path2);
    // With neither folder usable the backup goes to the database's own folder, so the list is
    // never empty.
    if (folders.empty()) folders.push_back(databaseFolder);
    return folders;
}

int nextArchiveNumber(int n, int total) {
    if (total < 1) total = 1;
    if (n < 0) n = 0;
    // Numbers run from 0 to total-1 and wrap: with total 3, 2 is followed by 0. A negative n gives
    // 1, and a total below 1 always gives 0.
    return (n + 1) % total;
}

int lastArchiveNumber(const BackupRecord &record) {
    const int total = record.totalBackup < 1 ? 1 : record.totalBackup;
    // With totalBackup 3, lastBackup 2 gives 1 and lastBackup 0 gives 2, the highest number.
    return record.lastBackup > 0 ? record.lastBackup - 1 : total - 1;
}

bool dailyBackupDue(const BackupRecord &record, dbDateTime now) {
    if (!record.everyday) return false;
    // A negative lastBackupDate counts as no backup yet, so one is due at once.
    if (record.lastBackupDate < 0) return true;
    return startOfDay(record.lastBackupDate) != startOfDay(now);
}

dbDateTime sameTimeOnDay(dbDateTime timeOfDay, dbDateTime now) {
    dbDateTime stamp = startOfDay(now);
    // Keeps the day of now and takes only the hour and minute from timeOfDay.
    setTimeOfDay(stamp, hourMinuteText(timeOfDay));
    return stamp;
}
