/*
 * Replaces the live database with the one in a backup archive, in two phases. First the archive is
 * inflated into an AtomicFile beside the database and checked; any failure here is refused without
 * touching the server. Then serving is stopped and a snapshot of the live database is saved as the
 * before-restore copy. After that the database is closed, its side files removed, and the
 * AtomicFile committed over it and reopened. Failures in the second phase go through
 * reopenPrevious, which brings the saved copy back when the live file is missing or will not open.
 */
#include "server/backup/database_restore.h"

#include "common/db/zelbo_database.h"
#include "server/backup/atomic_file.h"
#include "server/backup/backup_error.h"
#include "server/backup/database_snapshot.h"
#include "server/backup/gzip_archive.h"

#include <unistd.h>

#include <exception>
#include <system_error>

namespace {

bool inDatabaseFolder(const zelboDatabase &database) {
    std::error_code error;
    // The database is reopened by name, which is resolved from the working folder, so that folder
    // must be the database folder.
    return std::filesystem::equivalent(std::filesystem::current_path(), database.folder(), error);
}

// Puts the copy kept before the restore back and opens it.
void reopenPrevious(zelboDatabase &database, const std::filesystem::path &previous) {
    // An open database needs nothing done. Otherwise the live file is tried first, and the
    // before-restore copy is renamed over it only when the file is absent or will not open.
    if (database.isOpen()) return;
    const std::string live = database.filePath();
    if (::access(live.c_str(), F_OK) != 0 || !database.open(database.name())) {
        removeSideFiles(live);
        ::rename(previous.c_str(), live.c_str());
        database.open(database.name());
    }
}

}  // namespace

std::filesystem::path databaseCopyBeforeRestore(const zelboDatabase &database) {
    return std::filesystem::path(database.folder()) / (database.name() + "-before-restore.qdb");
}

RestoreResult restoreDatabase(zelboDatabase &database, const std::filesystem::path &archive,
                              const RestoreHooks &hooks, const LogSink &log) {
    const auto logFailure = [&](const RestoreResult &result) {
        writeBackupLog(log, "資料庫修復失敗: " + archive.string() + " (" + restoreLogReason(result) + ")");
        return result;
    };
    const auto refuse = [&](const std::string &reason, ArchiveProblem problem = ArchiveProblem::other) {
        return logFailure({RestoreOutcome::refused, reason, problem});
    };
    // These checks run before anything is read, so a wrong call is refused with serving untouched.
    if (!database.isOpen()) return refuse("the database is not open");
    if (database.holdsExclusive()) return refuse("called inside a transaction");
    if (!inDatabaseFolder(database)) return refuse("the working folder is not the database folder");
    if (!hooks.stopServing) return refuse("nobody stops serving");

    const std::filesystem::path live = database.filePath();
    std::unique_ptr<AtomicFile> restored;
    try {
        restored = std::make_unique<AtomicFile>(live);
        VolumeReader reader(archive, VolumeHooks{hooks.needVolume, {}});
        // The archive is read completely and checked before stopServing, so a bad archive never
        // interrupts the server.
        readGzipArchive(reader, *restored);
        checkDatabaseFile(restored->temporaryPath());
    } catch (const BackupError &error) {
        // A BackupError carries its ArchiveProblem for the owner's message; any other exception is
        // reported as other.
        return refuse(error.what(), error.problem());
    } catch (const std::exception &error) {
        return refuse(error.what());
    }

    hooks.stopServing();

    const std::filesystem::path previous = databaseCopyBeforeRestore(database);
    const auto fail = [&](const std::string &reason) {
        reopenPrevious(database, previous);
        return logFailure({RestoreOutcome::failed, reason});
    };
    try {
        // The copy is taken while the database lock is held. The inner catch releases the lock
        // before the error reaches fail.
        database.beginExclusive();
        try {
            copyDatabaseTo(database, previous);
        } catch (...) {
            database.commit();
            throw;
        }
        database.commit();
    } catch (const std::exception &error) {
        return fail(error.what());
    }

    // The database is closed first, so the side files removed next belong to no open connection.
    database.close();
    // A log left beside the old file must never be played into the new one.
    removeSideFiles(live);
    try {
        restored->commit();
    } catch (const std::exception &error) {
        return fail(error.what());
    }
    // openErrorText explains why the restored file would not open; fail then tries to bring back
    // the previous database.
    if (!database.open(database.name())) return fail(database.openErrorText());
    writeBackupLog(log, "資料庫修復完成: " + archive.string());
    return RestoreResult{RestoreOutcome::restored, {}};
}

std::string restoreFailureText(const RestoreResult &result) {
    switch (result.outcome) {
    case RestoreOutcome::restored: return {};
    case RestoreOutcome::failed: return "無法取代資料庫, 原有的資料庫已重新開啟.";
    case RestoreOutcome::refused: break;
    }
    // Only refused results reach this switch. Their problem picks the message, and other falls
    // through to the general one.
    switch (result.problem) {
    case ArchiveProblem::incomplete: return "備份檔不完整: 檔案被截斷, 是空的, 或缺少其後的部分.";
    case ArchiveProblem::damaged: return "備份檔已損壞.";
    case ArchiveProblem::notOurDatabase: return "備份檔內不是本系統的資料庫.";
    case ArchiveProblem::unreadable: return "無法讀取備份檔.";
    case ArchiveProblem::cannotWrite: return "無法在資料庫的資料夾寫入檔案, 磁碟可能已滿.";
    case ArchiveProblem::other: break;
    }
    return "無法修復資料庫.";
}

std::string restoreLogReason(const RestoreResult &result) {
    const std::string reason = restoreFailureText(result);
    // What the program could not foresee keeps the system's own words too.
    const bool foreseen = result.outcome == RestoreOutcome::refused && result.problem != ArchiveProblem::other;
    // Example: a failed restore whose reason is "No space left" logs the failed text followed by
    // those words. A refused damaged archive logs only its own text.
    return foreseen || result.reason.empty() ? reason : reason + " " + result.reason;
}
