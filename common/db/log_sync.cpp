/*
 * Opens a second handle on the main database's write-ahead log through the connection's own VFS,
 * keeping that VFS's file object in storage owned here, and syncs the log through it; the
 * destructor closes the handle only once the open set its methods.
 */
#include "common/db/log_sync.h"

#include "common/db/db_exception.h"

#include <sqlite3.h>

#include <string>

LogSync::LogSync(sqlite3 *connection) {
    sqlite3_vfs *vfs = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs)
        throw dbException("the database has no file system");
    const char *log = sqlite3_filename_wal(sqlite3_db_filename(connection, "main"));
    // Rounds szOsFile up to whole max_align_t units so the file object is suitably aligned: 100
    // bytes with 16-byte units gives 7 units, 112 bytes.
    const std::size_t units = (static_cast<std::size_t>(vfs->szOsFile) + sizeof(std::max_align_t) - 1) /
                              sizeof(std::max_align_t);
    storage_ = std::make_unique<std::max_align_t[]>(units);
    auto *file = reinterpret_cast<sqlite3_file *>(storage_.get());
    int flags = 0;
    const int rc = vfs->xOpen(vfs, log, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags);
    if (rc != SQLITE_OK) {
        // A VFS may set pMethods even when its open fails, and then xClose must still run.
        if (file->pMethods) file->pMethods->xClose(file);
        throw dbException(std::string("cannot open the write-ahead log ") + log + ": " + sqlite3_errstr(rc));
    }
    file_ = file;
}

LogSync::~LogSync() {
    if (file_ && file_->pMethods) file_->pMethods->xClose(file_);
}

bool LogSync::sync() { return file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL) == SQLITE_OK; }
