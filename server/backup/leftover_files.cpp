/*
 * Finds and deletes scratch files left by a killed backup or restore. It scans the database folder
 * plus every folder named by the stored backup record, and returns what it removed.
 */
#include "server/backup/leftover_files.h"

#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "server/backup/backup_rotation.h"

#include <algorithm>

bool isLeftoverScratchName(const std::string &fileName, const std::string &databaseName) {
    const std::string prefix = "." + databaseName;
    const std::string marker = ".tmp-";
    constexpr std::size_t uniqueLength = 6;  // the XXXXXX of mkstemp
    // Example: for database "shop", ".shop.tmp-a1B2c3" passes, because it starts with ".shop" and
    // ".tmp-" sits just before its last six characters. An empty name returns false, so the prefix
    // "." alone never matches every hidden file.
    if (databaseName.empty() || fileName.size() < prefix.size() + marker.size() + uniqueLength) return false;
    return fileName.compare(0, prefix.size(), prefix) == 0 &&
           fileName.compare(fileName.size() - uniqueLength - marker.size(), marker.size(), marker) == 0;
}

std::vector<std::filesystem::path> removeLeftoverBackupFiles(zelboDatabase &database) {
    const std::filesystem::path databaseFolder = database.folder();
    BackupRecord record;
    // The record is read in a brief transaction that is committed before any filesystem work
    // starts.
    database.beginExclusive();
    const bool hasRecord = loadSingle(database, record);
    database.commit();

    std::vector<std::filesystem::path> folders{databaseFolder};
    if (hasRecord)
        for (const auto &folder : backupFolders(record, databaseFolder))
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);

    std::vector<std::filesystem::path> removed;
    for (const auto &folder : folders) {
        std::error_code error;
        // These error_code forms do not throw: an unreadable folder yields no entries, and a
        // failed removal is simply left out of the result.
        for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file(error) || !isLeftoverScratchName(entry.path().filename().string(), database.name()))
                continue;
            if (std::filesystem::remove(entry.path(), error)) removed.push_back(entry.path());
        }
    }
    return removed;
}
