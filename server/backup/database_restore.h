#pragma once
// Puts the database of a backup archive in place of the live one.
//
// The archive is inflated into a temporary file beside the database and
// checked (gzip checksum and length, SQLite header, integrity check, the
// server's tables) before anything else happens; an archive that fails is
// refused and the server goes on as it was. Only then is serving stopped,
// a copy of the live database kept as "<name>-before-restore.qdb", and the
// database closed, replaced by a rename and opened again.
#include "server/backup/archive_volumes.h"
#include "server/backup/backup_error.h"
#include "server/backup/backup_log.h"

#include <filesystem>
#include <functional>
#include <string>

class zelboDatabase;

struct RestoreHooks {
    // Called once the archive has passed its checks, without the database
    // lock; it must return only when no request can reach the database any
    // more (the server window stops its listener here). Required.
    std::function<void()> stopServing;
    // Asked before further volume 2, 3, ... of a split archive is read;
    // false cancels (the archive then counts as cut short).
    std::function<bool(int volume)> needVolume;
};

enum class RestoreOutcome {
    restored,  // the archive's database is open in place of the old one
    refused,   // the archive is unusable (or the call was wrong); nothing
               // was changed and serving was not stopped
    failed,    // serving was stopped but the database could not be
               // replaced; the old one is open again
};

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::refused;
    std::string reason;  // the technical detail; empty when restored
    ArchiveProblem problem = ArchiveProblem::other;  // of a refused archive
};

// Why the restore did not happen, in Chinese for the server's owner; empty
// when it did.
std::string restoreFailureText(const RestoreResult &result);
// The same for the server's log line. A failure nobody foresaw (the database
// could not be replaced, a call made wrongly) adds the system's own words.
std::string restoreLogReason(const RestoreResult &result);

// Preconditions: the database is open, the working folder is its folder
// (it is reopened by name there) and the calling thread does not hold the
// database lock. Every outcome is logged (to the server log without a sink).
RestoreResult restoreDatabase(zelboDatabase &database, const std::filesystem::path &archive,
                              const RestoreHooks &hooks, const LogSink &log = {});

// The name of the copy of the live database a restore keeps.
std::filesystem::path databaseCopyBeforeRestore(const zelboDatabase &database);
