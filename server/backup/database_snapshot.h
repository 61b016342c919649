#pragma once
// Copies of the live database and the checks a database file must pass
// before it may replace it.
#include <filesystem>
#include <string>

class zelboDatabase;

// Copies the database, as of now, page by page into a new file (owner-only
// rights) with SQLite's online backup; the copy is a plain single file (no
// write-ahead log). It reads on a connection of its own in one read
// transaction, so it copies one committed state while requests go on
// (the calling thread must have nothing uncommitted). Throws BackupError.
void snapshotDatabase(zelboDatabase &database, const std::filesystem::path &copy);

// Throws BackupError unless the file is an SQLite database that passes
// `PRAGMA integrity_check` and holds the server's tables.
void checkDatabaseFile(const std::filesystem::path &file);

// A temporary file in the folder for a snapshot or a restore; removed with
// its SQLite side files when the object goes.
class ScratchFile {
public:
    ScratchFile(const std::filesystem::path &folder, const std::string &stem);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Removes the journal, write-ahead log and shared-memory files of a database.
void removeSideFiles(const std::filesystem::path &database);

// Snapshots the database into `target`, replacing any file there only once
// the copy is complete.
void copyDatabaseTo(zelboDatabase &database, const std::filesystem::path &target);
