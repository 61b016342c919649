/*
 * Wraps raw SQLite for the backup code. Connection and Statement own their handles and turn errors
 * into BackupError. snapshotDatabase copies the live file into a separate file through the online
 * backup API. checkDatabaseFile verifies a candidate file by its header, an integrity check and
 * the required tables. ScratchFile provides uniquely named temporary files in a folder and removes
 * them with their side files. copyDatabaseTo combines a scratch file, a snapshot and a rename, so
 * the target is replaced only by a complete copy.
 */
#include "server/backup/database_snapshot.h"

#include "common/db/big5_collation.h"
#include "common/db/db_exception.h"
#include "common/db/zelbo_database.h"
#include "common/records/master_records.h"
#include "common/records/record_table.h"
#include "common/records/settings_records.h"
#include "server/backup/atomic_file.h"
#include "server/backup/backup_error.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

class Connection {
public:
    Connection(const std::filesystem::path &file, int flags) {
        if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK)
            fail(file.string() + ": cannot open");
    }
    ~Connection() { sqlite3_close_v2(handle); }

    // The message includes SQLite's own text; a null handle means SQLite could not allocate a
    // connection at all.
    [[noreturn]] void fail(const std::string &what) const {
        throw BackupError(what + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
    }

    void execute(const char *sql) {
        if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }

    sqlite3 *handle = nullptr;
};

class Statement {
public:
    Statement(Connection &connection, const char *sql) : connection_(connection) {
        if (sqlite3_prepare_v2(connection.handle, sql, -1, &handle, nullptr) != SQLITE_OK)
            connection.fail(sql);
    }
    ~Statement() { sqlite3_finalize(handle); }

    bool step() {
        const int result = sqlite3_step(handle);
        if (result == SQLITE_ROW) return true;
        // SQLITE_ROW gives true and SQLITE_DONE gives false; any other code throws.
        if (result != SQLITE_DONE) connection_.fail("reading the database");
        return false;
    }
    std::string text(int column) {
        const auto *value = sqlite3_column_text(handle, column);
        // A NULL column reads as empty text.
        return value ? reinterpret_cast<const char *>(value) : "";
    }

    sqlite3_stmt *handle = nullptr;

private:
    Connection &connection_;
};

// Tables every database of the server has; an archive without them is not
// one of ours.
const char *const requiredTables[] = {
    "OidCounter",
    RecordTable<Employee>::name,
    RecordTable<Branch>::name,
    RecordTable<Product>::name,
    RecordTable<ServerSetup>::name,
    RecordTable<BackupRecord>::name,
};

void checkHeader(const std::filesystem::path &file) {
    static const char magic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char header[sizeof magic] = {};
    FILE *stream = std::fopen(file.c_str(), "rb");
    if (!stream) throw BackupError(fileErrorText(file, "cannot open"));
    const std::size_t got = std::fread(header, 1, sizeof header, stream);
    std::fclose(stream);
    // A file shorter than 16 bytes, or with any other header, is reported as not our database
    // before SQLite ever opens it.
    if (got != sizeof header || std::memcmp(header, magic, sizeof magic) != 0)
        throw BackupError(file.string() + ": not an SQLite database", ArchiveProblem::notOurDatabase);
}

}  // namespace

void snapshotDatabase(zelboDatabase &database, const std::filesystem::path &copy) {
    // One step copies every page inside one read transaction of this
    // connection: a WAL snapshot, whatever the writer does meanwhile.
    Connection source(database.filePath(), SQLITE_OPEN_READONLY);
    Connection target(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup *backup = sqlite3_backup_init(target.handle, "main", source.handle, "main");
    if (!backup) target.fail("cannot start the copy");
    // A count of -1 copies all remaining pages in one step. finish is always called to free the
    // backup object, and both codes must report success.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) target.fail("copying the database");
    // The copy may hold changes whose log is still being synced: it is kept
    // only once they are on disk.
    try {
        database.waitUntilDurable();
    } catch (const dbException &e) {
        throw BackupError(std::string("copying the database: ") + e.what());
    }
    // A plain rollback-journal file opens anywhere without its -wal beside it.
    target.execute("PRAGMA journal_mode=DELETE");
}

void checkDatabaseFile(const std::filesystem::path &file) {
    // The header check comes first, so a file that is not SQLite is refused without being opened.
    checkHeader(file);
    // Whatever the check leaves beside the file goes with it, pass or fail.
    struct SideFiles {
        const std::filesystem::path &file;
        ~SideFiles() { removeSideFiles(file); }
    } sideFiles{file};
    {
        Connection connection(file, SQLITE_OPEN_READONLY);
        registerBig5Collation(connection.handle);  // indexes ordered by it are checked too
        Statement integrity(connection, "PRAGMA integrity_check");
        // integrity_check returns the single row "ok" for a sound file; otherwise its first row
        // describes a problem.
        if (!integrity.step() || integrity.text(0) != "ok")
            throw BackupError(file.string() + ": damaged database: " + integrity.text(0), ArchiveProblem::damaged);

        Statement table(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        for (const char *name : requiredTables) {
            // The one statement is reset and rebound for each table. SQLITE_STATIC lets SQLite use
            // each name without copying it, and the names live for the whole program.
            sqlite3_reset(table.handle);
            sqlite3_bind_text(table.handle, 1, name, -1, SQLITE_STATIC);
            if (!table.step()) throw BackupError(file.string() + ": no table " + name, ArchiveProblem::notOurDatabase);
        }
    }
}

ScratchFile::ScratchFile(const std::filesystem::path &folder, const std::string &stem) {
    // mkostemp replaces the six X's with a unique suffix and creates the file. The leading dot
    // hides it from plain listings.
    std::string pattern = (folder / ("." + stem + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // owner-only rights
    if (fd < 0) throw BackupError(fileErrorText(folder / stem, "cannot create"));
    ::close(fd);
    path_ = pattern;
}

ScratchFile::~ScratchFile() {
    ::unlink(path_.c_str());
    removeSideFiles(path_);
}

void removeSideFiles(const std::filesystem::path &database) {
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = database;
        side += suffix;
        ::unlink(side.c_str());
    }
}

void copyDatabaseTo(zelboDatabase &database, const std::filesystem::path &target) {
    // The scratch file sits in the target's folder, so the rename stays within one file system and
    // replaces the target in one step.
    ScratchFile copy(target.parent_path(), target.filename().string());
    snapshotDatabase(database, copy.path());  // SQLite has flushed it to disk
    if (::rename(copy.path().c_str(), target.c_str()) != 0)
        throw BackupError(fileErrorText(target, "cannot replace"));
    syncFolder(target.parent_path());
}
