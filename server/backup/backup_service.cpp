/*
 * Runs the automatic and manual backups. backUp reads the BackupRecord in a short exclusive
 * transaction and decides whether the daily or the closing backup is due. It then hands one
 * archive path per backup folder to writeArchives. writeArchives takes a single snapshot of the
 * database into a scratch file and gzips that same snapshot into each archive, refusing any path
 * that is the live database or one of its side files. Only after every archive is written does
 * backUp reload the record and move the rotation on. settings_ mirrors the record last read or
 * written.
 */
#include "server/backup/backup_service.h"

#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "server/backup/backup_error.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/backup_settings.h"
#include "server/backup/database_snapshot.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>

namespace {

// The database file and what SQLite and the server keep beside it. An
// archive renamed over one of them would destroy the very database it copies
// (the server would go on writing to a file that no longer has a name).
bool isLiveDatabaseFile(const zelboDatabase &database, const std::filesystem::path &file) {
    std::error_code error;
    const auto target = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
    // Each name is compared in two ways. equivalent catches an existing file reached by another
    // path or link. The canonical names catch a side file that does not exist yet, which
    // equivalent cannot match. Example: "./shop.qdb-wal" with no log present fails equivalent but
    // canonicalises to the same name as filePath() plus "-wal".
    for (const char *suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        std::filesystem::path own = database.filePath();
        own += suffix;
        std::error_code ownError;
        if (std::filesystem::equivalent(file, own, ownError)) return true;
        if (!error && std::filesystem::weakly_canonical(own, ownError) == target && !ownError) return true;
    }
    return false;
}

}  // namespace

BackupService::BackupService(zelboDatabase &database, BackupEnvironment environment)
    : database_(database), environment_(std::move(environment)) {
    // The load may insert the default record, so it runs under the lock. On failure the
    // transaction is ended before the exception leaves, so the constructor leaves no lock held.
    database_.beginExclusive();
    try {
        settings_ = loadOrCreateBackupRecord(database_, environment_.clock());
    } catch (...) {
        database_.rollback();
        database_.commit();
        throw;
    }
    database_.commit();
}

AutoBackupOutcome BackupService::runAutoBackup() { return backUp(ArchiveKind::daily); }

AutoBackupOutcome BackupService::backupOnExit() { return backUp(ArchiveKind::atClose); }

AutoBackupOutcome BackupService::backUp(ArchiveKind kind) {
    try {
        const dbDateTime now = environment_.clock();
        database_.beginExclusive();
        BackupRecord record = loadOrCreateBackupRecord(database_, now);
        database_.commit();
        settings_ = record;
        // A daily run is due at most once per local day; a closing run is due only when everytime
        // is set.
        const bool due = kind == ArchiveKind::daily ? dailyBackupDue(record, now) : record.everytime;
        if (!due) return AutoBackupOutcome::skipped;

        // A negative stored counter is treated as archive 0.
        const int number = std::max(0, static_cast<int>(record.lastBackup));
        std::vector<std::filesystem::path> archives;
        for (const auto &folder : backupFolders(record, database_.folder()))
            archives.push_back(folder / archiveFileName(database_.name(), number, kind));
        if (!writeArchives(archives, {}, {})) return AutoBackupOutcome::failed;

        // Only a backup that is on disk moves the rotation on.
        database_.beginExclusive();
        // The record is read again because the archives were written without the lock. A dialog
        // save in between, such as a new totalBackup, is kept, and the next number uses the fresh
        // total.
        record = loadOrCreateBackupRecord(database_, now);
        record.lastBackup = static_cast<std::int8_t>(nextArchiveNumber(number, record.totalBackup));
        if (kind == ArchiveKind::daily) record.lastBackupDate = sameTimeOnDay(record.lastBackupDate, now);
        // isEveryTime records whether the last archive written was a closing one.
        record.isEveryTime = kind == ArchiveKind::atClose;
        saveSingle(database_, record);
        database_.commit();
        settings_ = record;
        return AutoBackupOutcome::written;
    } catch (const std::exception &error) {
        // Only a transaction still open is ended; a failure while the archives are written holds
        // none.
        if (database_.holdsExclusive()) {
            database_.rollback();
            database_.commit();
        }
        writeBackupLog(environment_.log, std::string("資料庫備份失敗: ") + error.what());
        return AutoBackupOutcome::failed;
    }
}

bool BackupService::backupToFile(const std::filesystem::path &archive) {
    return backupToFile(archive, {}, {});
}

bool BackupService::backupToFile(const std::filesystem::path &archive, const VolumeHooks &volumes,
                                 const ProgressHook &progress) {
    return writeArchives({archive}, volumes, progress);
}

bool BackupService::writeArchives(const std::vector<std::filesystem::path> &archives,
                                  const VolumeHooks &volumes, const ProgressHook &progress) {
    const std::string memberName = database_.name() + ".qdb";
    std::unique_ptr<ScratchFile> snapshot;
    try {
        // One snapshot serves every archive, so all backup locations hold the same state. The
        // scratch file is removed when snapshot goes out of scope after the loop.
        snapshot = std::make_unique<ScratchFile>(database_.folder(), memberName + ".snapshot");
        database_.commit();  // a transaction the caller holds ends first
        database_.touchFile();
        // A snapshot of its own: requests go on meanwhile.
        snapshotDatabase(database_, snapshot->path());
    } catch (const std::exception &error) {
        writeBackupLog(environment_.log, std::string("資料庫備份失敗: ") + error.what());
        return false;
    }

    bool allWritten = true;
    // A failing archive is logged and the rest are still tried. The result is false if any failed,
    // and true for an empty list once the snapshot succeeded.
    for (const auto &archive : archives) {
        if (isLiveDatabaseFile(database_, archive)) {
            writeBackupLog(environment_.log, "資料庫備份失敗: " + archive.string() + " (this is the live database)");
            allWritten = false;
            continue;
        }
        try {
            VolumeWriter writer(archive, volumes, environment_.writer);
            writeGzipArchive(snapshot->path(), memberName, environment_.clock(), writer, progress);
            writer.finish();
            writeBackupLog(environment_.log, "資料庫備份完成: " + archive.string());
        } catch (const std::exception &error) {
            writeBackupLog(environment_.log, "資料庫備份失敗: " + archive.string() + " (" + error.what() + ")");
            allWritten = false;
        }
    }
    return allWritten;
}
