#pragma once
// The server's backups without any window: the daily backup, the backup when
// the server closes, a backup into a chosen file (split into volumes when
// asked). Restoring an archive is restoreDatabase (database_restore.h).
//
// Archives are gzip streams of a consistent copy of the database, taken in
// one read transaction of its own while requests go on. An archive appears
// under its name only when complete; the one it replaces survives any
// failure.
#include "common/core/date_time.h"
#include "common/records/settings_records.h"
#include "server/backup/archive_names.h"
#include "server/backup/archive_volumes.h"
#include "server/backup/atomic_file.h"
#include "server/backup/backup_log.h"
#include "server/backup/gzip_archive.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class zelboDatabase;

struct BackupEnvironment {
    std::function<dbDateTime()> clock = currentDateTime;
    LogSink log;                        // empty: the server log
    FileWriter writer = writeWholeBuffer;  // how archive bytes reach the disk
};

enum class AutoBackupOutcome {
    skipped,  // switched off, or the daily one already made today
    written,  // every archive written; the rotation moved on
    failed,   // logged; the rotation stays, so the next check tries again
};

class BackupService {
public:
    // Loads the settings record, inserting the default one on a first start.
    // Takes and releases the database lock itself.
    explicit BackupService(zelboDatabase &database, BackupEnvironment environment = {});

    // The daily backup, when due: archive `lastBackup` in every backup
    // location. Called at start-up and at midnight.
    AutoBackupOutcome runAutoBackup();
    // The backup at closing, when `everytime` is set ("<name><n>T.qbk").
    AutoBackupOutcome backupOnExit();
    // One archive of the database in one file; false (logged) on failure.
    bool backupToFile(const std::filesystem::path &archive);
    // The manual backup: like backupToFile, split into volumes as the hooks
    // say (VolumeHooks).
    bool backupToFile(const std::filesystem::path &archive, const VolumeHooks &volumes,
                      const ProgressHook &progress);

    // The settings as last read or written by this service (for the dialog).
    const BackupRecord &settings() const { return settings_; }

private:
    AutoBackupOutcome backUp(ArchiveKind kind);
    bool writeArchives(const std::vector<std::filesystem::path> &archives, const VolumeHooks &volumes,
                       const ProgressHook &progress);

    zelboDatabase &database_;
    BackupEnvironment environment_;
    BackupRecord settings_;
};
