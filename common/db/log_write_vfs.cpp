#include "common/db/log_write_vfs.h"

#include "common/db/page_cache.h"
#include "common/db/shared_index_blocks.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t flushBytes = std::size_t{1} << 20;
// The default VFS writes at most 128 KiB less one byte in one call.
constexpr std::size_t writePiece = 31 * 4096;
constexpr const char *vfsName = "quillo-log-writes";

// A file opened through this VFS: the default VFS's own file behind it and,
// for a write-ahead log, what was gathered for it. Only the write
// connection's log gathers; from its first gathered write on, every use of
// the file below goes through `gatherGuard`, as another thread's barrier
// may write out what it gathered.
struct GatheringFile {
    sqlite3_file base;
    sqlite3_file *inner = nullptr;
    bool isLog = false;
    bool readOnly = false;  // a read connection's: it never gathers
    std::string path;
    std::string logPath;  // the database's log, for the log and the database file
    std::atomic<bool> gathers{false};
    std::vector<unsigned char> gathered;
    sqlite3_int64 start = 0;

    static GatheringFile &of(sqlite3_file *file) { return *reinterpret_cast<GatheringFile *>(file); }
    const sqlite3_io_methods &real() const { return *inner->pMethods; }
};

// Guards the gathered bytes of every file and the list of files holding
// some.
std::mutex gatherGuard;
std::vector<GatheringFile *> gathering;
std::atomic<int> gatheringCount{0};

// The databases whose files failed, by their log's path.
std::mutex stateGuard;
std::set<std::string> failedLogs;
std::atomic<int> failedLogCount{0};

bool hasFailed(const std::string &logPath) {
    if (logPath.empty() || failedLogCount.load() == 0) return false;
    std::lock_guard guard(stateGuard);
    return failedLogs.contains(logPath);
}

// Records the failure of the database `file` belongs to. Nothing is undone:
// the log stays as the disk left it, and the next open recovers every frame
// that reached it whole (the checksums end the recovery at the first that
// did not). Whatever was under way then is never answered.
void markFailed(const GatheringFile &file) {
    if (file.logPath.empty()) return;
    std::lock_guard guard(stateGuard);
    if (failedLogs.insert(file.logPath).second) ++failedLogCount;
}

// The result of a call on the file below: a failure stops the database.
int noted(const GatheringFile &file, int rc) {
    if (rc != SQLITE_OK) markFailed(file);
    return rc;
}

sqlite3_vfs *defaultVfs() {
    sqlite3_vfs *found = sqlite3_vfs_find(nullptr);
    if (found && std::strcmp(found->zName, vfsName) == 0) found = sqlite3_vfs_find("unix");
    return found;
}

// Writes out what the file gathered (gatherGuard held); that write's error.
// After a failure nothing more reaches the log: what was gathered is
// dropped. A failed write is recorded before the gathered bytes are let go,
// so no other thread's barrier finds nothing gathered and publishes a
// commit meanwhile.
int flushLocked(GatheringFile &file) {
    if (file.gathered.empty()) return SQLITE_OK;
    int rc = hasFailed(file.logPath) ? SQLITE_IOERR_WRITE : SQLITE_OK;
    for (std::size_t done = 0; done < file.gathered.size() && rc == SQLITE_OK; done += writePiece) {
        const std::size_t piece = std::min(writePiece, file.gathered.size() - done);
        rc = noted(file, file.real().xWrite(file.inner, file.gathered.data() + done, static_cast<int>(piece),
                                            file.start + static_cast<sqlite3_int64>(done)));
    }
    file.gathered.clear();
    gathering.erase(std::find(gathering.begin(), gathering.end(), &file));
    --gatheringCount;
    return rc;
}

// Runs `call` on the file below once what the file gathered is written out.
template <class Call>
int afterFlush(GatheringFile &file, Call call) {
    if (!file.gathers.load()) return call();
    std::lock_guard guard(gatherGuard);
    if (const int rc = flushLocked(file); rc != SQLITE_OK) return rc;
    return call();
}

// Before the shared index says a commit is there, its frames reach the log.
void flushAll() {
    if (gatheringCount.load() == 0) return;
    std::lock_guard guard(gatherGuard);
    while (!gathering.empty()) flushLocked(*gathering.back());
}

int gatherWrite(GatheringFile &file, const void *data, int amount, sqlite3_int64 offset) {
    if (hasFailed(file.logPath)) return SQLITE_IOERR_WRITE;  // no commit after a failure
    std::lock_guard guard(gatherGuard);
    file.gathers = true;
    if (!file.gathered.empty() && offset != file.start + static_cast<sqlite3_int64>(file.gathered.size())) {
        if (const int rc = flushLocked(file); rc != SQLITE_OK) return rc;
    }
    if (file.gathered.empty()) {
        file.start = offset;
        gathering.push_back(&file);
        ++gatheringCount;
    }
    const auto *bytes = static_cast<const unsigned char *>(data);
    file.gathered.insert(file.gathered.end(), bytes, bytes + amount);
    return file.gathered.size() >= flushBytes ? flushLocked(file) : SQLITE_OK;
}

int fileClose(sqlite3_file *handle) {
    GatheringFile &file = GatheringFile::of(handle);
    const int flushed = afterFlush(file, [] { return SQLITE_OK; });
    const int rc = file.real().xClose(file.inner);
    sqlite3_free(file.inner);
    file.~GatheringFile();
    return flushed != SQLITE_OK ? flushed : rc;
}

int fileRead(sqlite3_file *handle, void *buffer, int amount, sqlite3_int64 offset) {
    GatheringFile &file = GatheringFile::of(handle);
    return afterFlush(file, [&] { return file.real().xRead(file.inner, buffer, amount, offset); });
}

int fileWrite(sqlite3_file *handle, const void *data, int amount, sqlite3_int64 offset) {
    GatheringFile &file = GatheringFile::of(handle);
    if (file.isLog) return gatherWrite(file, data, amount, offset);
    // Nothing of a failed log is copied into the database file.
    if (hasFailed(file.logPath)) return SQLITE_IOERR_WRITE;
    return noted(file, file.real().xWrite(file.inner, data, amount, offset));
}

int fileTruncate(sqlite3_file *handle, sqlite3_int64 size) {
    GatheringFile &file = GatheringFile::of(handle);
    return afterFlush(file, [&] {
        if (hasFailed(file.logPath)) return SQLITE_IOERR_TRUNCATE;
        return noted(file, file.real().xTruncate(file.inner, size));
    });
}

int fileSync(sqlite3_file *handle, int flags) {
    GatheringFile &file = GatheringFile::of(handle);
    return afterFlush(file, [&] {
        // A log that lost a write must not be taken as on disk, nor may a
        // database file that a checkpoint would fill from it. Nor may a
        // sync that was under way when the failure came: it covers nothing.
        if (hasFailed(file.logPath)) return SQLITE_IOERR_FSYNC;
        const int rc = noted(file, file.real().xSync(file.inner, flags));
        return rc == SQLITE_OK && hasFailed(file.logPath) ? SQLITE_IOERR_FSYNC : rc;
    });
}

int fileSize(sqlite3_file *handle, sqlite3_int64 *size) {
    GatheringFile &file = GatheringFile::of(handle);
    return afterFlush(file, [&] { return file.real().xFileSize(file.inner, size); });
}

int fileLock(sqlite3_file *handle, int level) {
    GatheringFile &file = GatheringFile::of(handle);
    return file.real().xLock(file.inner, level);
}

int fileUnlock(sqlite3_file *handle, int level) {
    GatheringFile &file = GatheringFile::of(handle);
    return file.real().xUnlock(file.inner, level);
}

int fileCheckReservedLock(sqlite3_file *handle, int *held) {
    GatheringFile &file = GatheringFile::of(handle);
    return file.real().xCheckReservedLock(file.inner, held);
}

int fileControl(sqlite3_file *handle, int op, void *argument) {
    GatheringFile &file = GatheringFile::of(handle);
    if (op == SQLITE_FCNTL_VFSNAME) {
        // Names this layer above the default VFS's own name.
        const int rc = file.real().xFileControl(file.inner, op, argument);
        char *below = rc == SQLITE_OK ? *static_cast<char **>(argument) : nullptr;
        *static_cast<char **>(argument) = sqlite3_mprintf("%s/%z", vfsName, below);
        return SQLITE_OK;
    }
    return afterFlush(file, [&] { return file.real().xFileControl(file.inner, op, argument); });
}

int fileSectorSize(sqlite3_file *handle) {
    GatheringFile &file = GatheringFile::of(handle);
    return file.real().xSectorSize(file.inner);
}

int fileDeviceCharacteristics(sqlite3_file *handle) {
    GatheringFile &file = GatheringFile::of(handle);
    return file.real().xDeviceCharacteristics(file.inner);
}

// A shared index the disk would not let grow stops the database too. The
// blocks of what a growth mapped are allocated before SQLite stores into
// it (see shared_index_blocks.h): the default VFS stores nothing into a
// mapped file, and a growth the disk has no room for is refused, its
// mapping not handed out.
int fileShmMap(sqlite3_file *handle, int region, int size, int extend, void volatile **memory) {
    GatheringFile &file = GatheringFile::of(handle);
    const std::string indexPath = file.path + "-shm";
    const std::int64_t lengthBefore = extend ? sharedIndexLength(indexPath) : 0;
    int rc = file.real().xShmMap(file.inner, region, size, extend, memory);
    if (extend && rc == SQLITE_OK && *memory &&
        allocateSharedIndex(indexPath, lengthBefore, sharedIndexMappedBytes(region, size)) != 0) {
        *memory = nullptr;
        rc = SQLITE_IOERR_SHMSIZE;
    }
    if (extend && (rc & 0xff) == SQLITE_IOERR) markFailed(file);
    return rc;
}

int fileShmLock(sqlite3_file *handle, int offset, int count, int flags) {
    GatheringFile &file = GatheringFile::of(handle);
    if ((flags & SQLITE_SHM_UNLOCK) && !file.readOnly) flushAll();
    return file.real().xShmLock(file.inner, offset, count, flags);
}

// SQLite writes the log's new length into the shared index behind this
// barrier: what was gathered reaches the file first. A read connection
// publishes nothing.
void fileShmBarrier(sqlite3_file *handle) {
    GatheringFile &file = GatheringFile::of(handle);
    if (!file.readOnly) flushAll();
    file.real().xShmBarrier(file.inner);
}

int fileShmUnmap(sqlite3_file *handle, int deleteFlag) {
    GatheringFile &file = GatheringFile::of(handle);
    return file.real().xShmUnmap(file.inner, deleteFlag);
}

int fileFetch(sqlite3_file *handle, sqlite3_int64 offset, int amount, void **page) {
    GatheringFile &file = GatheringFile::of(handle);
    if (file.real().iVersion < 3) {
        *page = nullptr;
        return SQLITE_OK;
    }
    return file.real().xFetch(file.inner, offset, amount, page);
}

int fileUnfetch(sqlite3_file *handle, sqlite3_int64 offset, void *page) {
    GatheringFile &file = GatheringFile::of(handle);
    if (file.real().iVersion < 3) return SQLITE_OK;
    return file.real().xUnfetch(file.inner, offset, page);
}

const sqlite3_io_methods gatheringMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs *, const char *path, sqlite3_file *handle, int flags, int *outFlags) {
    sqlite3_vfs *below = defaultVfs();
    auto *file = new (handle) GatheringFile();
    file->base.pMethods = nullptr;
    file->inner = static_cast<sqlite3_file *>(sqlite3_malloc(below->szOsFile));
    if (!file->inner) {
        file->~GatheringFile();
        return SQLITE_NOMEM;
    }
    std::memset(file->inner, 0, static_cast<std::size_t>(below->szOsFile));
    file->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    file->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    if (path) file->path = path;
    if (path && file->isLog) file->logPath = path;
    if (path && (flags & SQLITE_OPEN_MAIN_DB)) file->logPath = std::string(path) + "-wal";
    const int rc = below->xOpen(below, path, file->inner, flags, outFlags);
    if (!file->inner->pMethods) {
        sqlite3_free(file->inner);
        file->~GatheringFile();
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // xClose must reach the file below even when its open failed.
    file->base.pMethods = &gatheringMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs *, const char *path, int syncFolder) {
    // A failed log stays whole for the next open, even when the last
    // connection closes.
    if (path && hasFailed(path)) return SQLITE_IOERR_DELETE;
    return defaultVfs()->xDelete(defaultVfs(), path, syncFolder);
}

int vfsAccess(sqlite3_vfs *, const char *path, int flags, int *result) {
    return defaultVfs()->xAccess(defaultVfs(), path, flags, result);
}

int vfsFullPathname(sqlite3_vfs *, const char *path, int size, char *out) {
    return defaultVfs()->xFullPathname(defaultVfs(), path, size, out);
}

void *vfsDlOpen(sqlite3_vfs *, const char *path) { return defaultVfs()->xDlOpen(defaultVfs(), path); }

void vfsDlError(sqlite3_vfs *, int size, char *out) { defaultVfs()->xDlError(defaultVfs(), size, out); }

void (*vfsDlSym(sqlite3_vfs *, void *library, const char *symbol))(void) {
    return defaultVfs()->xDlSym(defaultVfs(), library, symbol);
}

void vfsDlClose(sqlite3_vfs *, void *library) { defaultVfs()->xDlClose(defaultVfs(), library); }

int vfsRandomness(sqlite3_vfs *, int size, char *out) { return defaultVfs()->xRandomness(defaultVfs(), size, out); }

int vfsSleep(sqlite3_vfs *, int microseconds) { return defaultVfs()->xSleep(defaultVfs(), microseconds); }

int vfsCurrentTime(sqlite3_vfs *, double *now) { return defaultVfs()->xCurrentTime(defaultVfs(), now); }

int vfsGetLastError(sqlite3_vfs *, int size, char *out) {
    return defaultVfs()->xGetLastError ? defaultVfs()->xGetLastError(defaultVfs(), size, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now) {
    sqlite3_vfs *below = defaultVfs();
    if (below->iVersion >= 2 && below->xCurrentTimeInt64) return below->xCurrentTimeInt64(below, now);
    double days = 0;
    const int rc = below->xCurrentTime(below, &days);
    *now = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

sqlite3_vfs *registeredVfs() {
    static sqlite3_vfs vfs = [] {
        prepareSqlite();  // only possible before SQLite starts
        sqlite3_initialize();
        sqlite3_vfs *below = defaultVfs();
        sqlite3_vfs made{};
        made.iVersion = 2;
        made.szOsFile = static_cast<int>(sizeof(GatheringFile));
        made.mxPathname = below->mxPathname;
        made.zName = vfsName;
        made.xOpen = vfsOpen;
        made.xDelete = vfsDelete;
        made.xAccess = vfsAccess;
        made.xFullPathname = vfsFullPathname;
        made.xDlOpen = vfsDlOpen;
        made.xDlError = vfsDlError;
        made.xDlSym = vfsDlSym;
        made.xDlClose = vfsDlClose;
        made.xRandomness = vfsRandomness;
        made.xSleep = vfsSleep;
        made.xCurrentTime = vfsCurrentTime;
        made.xGetLastError = vfsGetLastError;
        made.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        return made;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

}  // namespace

const char *logWriteVfsName() { return registeredVfs() ? vfsName : nullptr; }

bool logWriteFailed(const std::string &logPath) { return hasFailed(logPath); }

void forgetLogFailure(const std::string &logPath) {
    std::lock_guard guard(stateGuard);
    if (failedLogs.erase(logPath) != 0) --failedLogCount;
}
