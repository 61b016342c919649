/*
 * Wraps SQLite's default VFS so that tests can make writes, truncates, syncs and shared-memory
 * growth fail or block, and can simulate a power cut. Each write or truncate on a file with a path
 * first records the bytes and size it is about to change as an undo step in unsynced_. A
 * successful sync drops the steps recorded before it began. dropUnsyncedWrites replays the
 * remaining steps newest first, which leaves every file as it stood at its last sync. Only one
 * instance may exist at a time, and the file callbacks reach it through current(). Holds park the
 * calling thread until release().
 */
#include "tests/fault_vfs/fault_injection_vfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

// SQLite allocates szOsFile bytes per open file: this struct, followed directly by the wrapped
// VFS's own file object, which real points to.
struct FaultFile {
    sqlite3_file base;  // first: SQLite sees a FaultFile as an sqlite3_file
    sqlite3_file *real;
    FaultInjectionVfs *owner;
    const char *path;  // null for temporary files, which are not tracked

    static FaultFile &of(sqlite3_file *file) { return *reinterpret_cast<FaultFile *>(file); }

    sqlite3_int64 size() {
        sqlite3_int64 bytes = 0;
        real->pMethods->xFileSize(real, &bytes);
        return bytes;
    }

    // Remembers what [offset, end) holds now, and the size, so the step can
    // be undone. Called with the owner's guard held.
    void remember(sqlite3_int64 offset, sqlite3_int64 end) {
        if (!path) return;
        // Example: a 100-byte file with 50 bytes written at offset 80 records size 100, offset 80
        // and the 20 old bytes from min(130, 100) - 80; a write wholly past the end records no
        // bytes, so undoing it only truncates.
        const sqlite3_int64 before = size();
        FaultInjectionVfs::UndoStep step{before, offset, {}};
        if (offset < before) {
            step.bytes.resize(static_cast<std::size_t>(std::min(end, before) - offset));
            real->pMethods->xRead(real, step.bytes.data(), static_cast<int>(step.bytes.size()), offset);
        }
        owner->unsynced_[path].push_back(std::move(step));
    }

    // True (and forgotten) when the file is the one `suffix` names.
    bool takeOnce(std::string &suffix) const {
        // An empty suffix means nothing is armed; clearing the suffix makes the fault fire on one
        // matching file only.
        if (suffix.empty() || !path || !std::string_view(path).ends_with(suffix)) return false;
        suffix.clear();
        return true;
    }

    static int write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset) {
        FaultFile &f = of(file);
        std::lock_guard guard(f.owner->guard_);
        // Failed writes return before remember, so they leave no undo step behind.
        if (f.owner->cut_ || f.takeOnce(f.owner->failingWrite_)) return SQLITE_IOERR_WRITE;
        // Unlike the one-shot fault, writesFail_ stays set until dropUnsyncedWrites, and reports a
        // full disk.
        if (f.owner->writesFail_) return SQLITE_FULL;
        f.remember(offset, offset + amount);
        return f.real->pMethods->xWrite(f.real, buffer, amount, offset);
    }

    static int truncate(sqlite3_file *file, sqlite3_int64 size) {
        FaultFile &f = of(file);
        std::lock_guard guard(f.owner->guard_);
        if (f.owner->cut_) return SQLITE_IOERR_TRUNCATE;
        // Records [size, current size) so that bytes cut away can be put back; when the file grows
        // or keeps its size, no bytes are read.
        f.remember(size, f.size());
        return f.real->pMethods->xTruncate(f.real, size);
    }

    static int sync(sqlite3_file *file, int flags) {
        FaultFile &f = of(file);
        std::size_t covered = 0;  // writes that ended before this sync began
        {
            std::unique_lock guard(f.owner->guard_);
            if (f.owner->cut_ || f.owner->syncsFail_ || f.takeOnce(f.owner->failingSync_)) return SQLITE_IOERR_FSYNC;
            // Only the steps recorded so far count as covered; writes from other threads during
            // the real sync stay unsynced.
            if (f.path) covered = f.owner->unsynced_[f.path].size();
            // The condition wait inside waitIfHeld unlocks the guard, so other threads and
            // release() can proceed while this sync is parked.
            if (f.takeOnce(f.owner->heldSync_)) f.owner->waitIfHeld(guard);
        }
        // The real sync runs without the guard, so a slow or held sync does not block other files'
        // operations.
        const int rc = f.real->pMethods->xSync(f.real, flags);
        if (rc != SQLITE_OK) return rc;
        // A sync that ends after the cut never happened.
        std::lock_guard guard(f.owner->guard_);
        if (f.owner->cut_) return SQLITE_IOERR_FSYNC;
        if (f.path) {
            auto &steps = f.owner->unsynced_[f.path];
            // remove may have emptied this path's steps meanwhile; min keeps the erase within the
            // vector.
            steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(covered, steps.size())));
        }
        ++f.owner->syncs_;
        return SQLITE_OK;
    }

    // True when mapping `region` makes the database's shared-memory index
    // longer.
    bool growsShm(int region, int regionSize) const {
        struct stat info {};
        // Example: region 2 of 32768 bytes needs a -shm file of at least 98304 bytes; a smaller
        // file means this mapping extends it.
        const std::string shm = std::string(path) + "-shm";
        return ::stat(shm.c_str(), &info) == 0 &&
               info.st_size < static_cast<off_t>(region + 1) * static_cast<off_t>(regionSize);
    }

    static int shmMap(sqlite3_file *file, int region, int size, int extend, void volatile **memory) {
        FaultFile &f = of(file);
        // stat runs before the guard is taken; files without a path are never checked.
        if (extend && f.path && f.growsShm(region, size)) {
            std::unique_lock guard(f.owner->guard_);
            if (f.owner->shmGrowthFails_) return SQLITE_IOERR_SHMSIZE;
            // exchange disarms the hold, so only the first growing mapping is parked.
            if (std::exchange(f.owner->holdShmGrowth_, false)) f.owner->waitIfHeld(guard);
        }
        return f.real->pMethods->xShmMap(f.real, region, size, extend, memory);
    }

    // A deleted file's undo steps are dropped, since there is nothing left to restore; after a
    // cut, deletion fails and the file stays on disk.
    static int remove(FaultInjectionVfs &owner, const char *path) {
        std::lock_guard guard(owner.guard_);
        if (owner.cut_) return SQLITE_IOERR_DELETE;
        owner.unsynced_.erase(path);
        return SQLITE_OK;
    }
};

namespace {

FaultInjectionVfs *&current() {
    // vfsOpen copies this pointer into each file, so it must be set before any database is opened
    // through this VFS.
    static FaultInjectionVfs *vfs = nullptr;
    return vfs;
}

int faultClose(sqlite3_file *file) {
    FaultFile &f = FaultFile::of(file);
    const int rc = f.real->pMethods->xClose(f.real);
    f.real->pMethods = nullptr;
    return rc;
}

int faultRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xRead(f.real, buffer, amount, offset);
}

int faultFileSize(sqlite3_file *file, sqlite3_int64 *size) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xFileSize(f.real, size);
}

int faultLock(sqlite3_file *file, int level) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xLock(f.real, level);
}

int faultUnlock(sqlite3_file *file, int level) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xUnlock(f.real, level);
}

int faultCheckReservedLock(sqlite3_file *file, int *held) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xCheckReservedLock(f.real, held);
}

int faultFileControl(sqlite3_file *file, int op, void *argument) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xFileControl(f.real, op, argument);
}

int faultSectorSize(sqlite3_file *file) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xSectorSize(f.real);
}

int faultDeviceCharacteristics(sqlite3_file *file) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xDeviceCharacteristics(f.real);
}

int faultShmLock(sqlite3_file *file, int offset, int count, int flags) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xShmLock(f.real, offset, count, flags);
}

void faultShmBarrier(sqlite3_file *file) {
    FaultFile &f = FaultFile::of(file);
    f.real->pMethods->xShmBarrier(f.real);
}

int faultShmUnmap(sqlite3_file *file, int deleteFlag) {
    FaultFile &f = FaultFile::of(file);
    return f.real->pMethods->xShmUnmap(f.real, deleteFlag);
}

// No memory-mapped reads: every read goes through xRead.
int faultFetch(sqlite3_file *, sqlite3_int64, int, void **page) {
    *page = nullptr;
    return SQLITE_OK;
}

int faultUnfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

// Version 3 tables carry the shared-memory entries and xFetch/xUnfetch, which SQLite reads only
// from tables of that version or higher.
const sqlite3_io_methods faultMethods = {
    3,
    faultClose,
    faultRead,
    FaultFile::write,
    FaultFile::truncate,
    FaultFile::sync,
    faultFileSize,
    faultLock,
    faultUnlock,
    faultCheckReservedLock,
    faultFileControl,
    faultSectorSize,
    faultDeviceCharacteristics,
    FaultFile::shmMap,
    faultShmLock,
    faultShmBarrier,
    faultShmUnmap,
    faultFetch,
    faultUnfetch,
};

// pAppData holds the wrapped default VFS, set in the constructor.
sqlite3_vfs *baseOf(sqlite3_vfs *vfs) { return static_cast<sqlite3_vfs *>(vfs->pAppData); }

int vfsOpen(sqlite3_vfs *vfs, const char *path, sqlite3_file *file, int flags, int *outFlags) {
    FaultFile &f = FaultFile::of(file);
    // The wrapped file lives in the same allocation, directly after this struct.
    f.real = reinterpret_cast<sqlite3_file *>(&f + 1);
    f.owner = current();
    f.path = path;
    f.base.pMethods = nullptr;
    const int rc = baseOf(vfs)->xOpen(baseOf(vfs), path, f.real, flags, outFlags);
    if (f.real->pMethods) f.base.pMethods = &faultMethods;  // xClose must reach the real file even after a failure
    return rc;
}

int vfsDelete(sqlite3_vfs *vfs, const char *path, int syncFolder) {
    // The fault check runs first, so a cut refuses the delete before the wrapped VFS touches the
    // disk.
    if (const int rc = FaultFile::remove(*current(), path); rc != SQLITE_OK) return rc;
    return baseOf(vfs)->xDelete(baseOf(vfs), path, syncFolder);
}

int vfsAccess(sqlite3_vfs *vfs, const char *path, int flags, int *result) {
    return baseOf(vfs)->xAccess(baseOf(vfs), path, flags, result);
}

int vfsFullPathname(sqlite3_vfs *vfs, const char *path, int size, char *out) {
    return baseOf(vfs)->xFullPathname(baseOf(vfs), path, size, out);
}

void *vfsDlOpen(sqlite3_vfs *vfs, const char *path) { return baseOf(vfs)->xDlOpen(baseOf(vfs), path); }

void vfsDlError(sqlite3_vfs *vfs, int size, char *out) { baseOf(vfs)->xDlError(baseOf(vfs), size, out); }

void (*vfsDlSym(sqlite3_vfs *vfs, void *library, const char *symbol))(void) {
    return baseOf(vfs)->xDlSym(baseOf(vfs), library, symbol);
}

void vfsDlClose(sqlite3_vfs *vfs, void *library) { baseOf(vfs)->xDlClose(baseOf(vfs), library); }

int vfsRandomness(sqlite3_vfs *vfs, int size, char *out) { return baseOf(vfs)->xRandomness(baseOf(vfs), size, out); }

int vfsSleep(sqlite3_vfs *vfs, int microseconds) { return baseOf(vfs)->xSleep(baseOf(vfs), microseconds); }

int vfsCurrentTime(sqlite3_vfs *vfs, double *now) { return baseOf(vfs)->xCurrentTime(baseOf(vfs), now); }

int vfsGetLastError(sqlite3_vfs *vfs, int size, char *out) {
    return baseOf(vfs)->xGetLastError(baseOf(vfs), size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *now) {
    return baseOf(vfs)->xCurrentTimeInt64(baseOf(vfs), now);
}

}  // namespace

FaultInjectionVfs::FaultInjectionVfs() {
    if (current()) throw std::logic_error("one fault injection VFS at a time");
    // base_ is whatever VFS is the default at construction time.
    base_ = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    // Reserves room for both FaultFile and the wrapped file object in one allocation.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = "quillo-fault-injection";
    vfs_.pAppData = base_;
    vfs_.xOpen = vfsOpen;
    vfs_.xDelete = vfsDelete;
    vfs_.xAccess = vfsAccess;
    vfs_.xFullPathname = vfsFullPathname;
    vfs_.xDlOpen = vfsDlOpen;
    vfs_.xDlError = vfsDlError;
    vfs_.xDlSym = vfsDlSym;
    vfs_.xDlClose = vfsDlClose;
    vfs_.xRandomness = vfsRandomness;
    vfs_.xSleep = vfsSleep;
    vfs_.xCurrentTime = vfsCurrentTime;
    vfs_.xGetLastError = vfsGetLastError;
    vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    current() = this;
    // Registered as the default, so later opens that name no VFS go through it.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultInjectionVfs::~FaultInjectionVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering base_ again with makeDflt 1 makes it the default once more.
    sqlite3_vfs_register(base_, 1);
    current() = nullptr;
}

bool FaultInjectionVfs::cutNow() {
    std::lock_guard guard(guard_);
    return cut_;
}

void FaultInjectionVfs::cutPower() {
    std::lock_guard guard(guard_);
    cut_ = true;
}

void FaultInjectionVfs::failWrites() {
    std::lock_guard guard(guard_);
    writesFail_ = true;
}

void FaultInjectionVfs::failNextWrite(const std::string &suffix) {
    std::lock_guard guard(guard_);
    failingWrite_ = suffix;
}

void FaultInjectionVfs::failNextSync(const std::string &suffix) {
    std::lock_guard guard(guard_);
    failingSync_ = suffix;
}

void FaultInjectionVfs::failSyncs() {
    std::lock_guard guard(guard_);
    syncsFail_ = true;
}

void FaultInjectionVfs::failShmGrowth() {
    std::lock_guard guard(guard_);
    shmGrowthFails_ = true;
}

void FaultInjectionVfs::holdNextSync(const std::string &suffix) {
    std::lock_guard guard(guard_);
    heldSync_ = suffix;
}

void FaultInjectionVfs::holdNextShmGrowth() {
    std::lock_guard guard(guard_);
    holdShmGrowth_ = true;
}

// held_ and the notification let waitUntilHeld see this thread arrive. The snapshot of releases_
// means only a release() issued after this point frees the thread, and one release() frees every
// thread held at that moment.
void FaultInjectionVfs::waitIfHeld(std::unique_lock<std::mutex> &guard) {
    ++held_;
    holdChanged_.notify_all();
    const std::uint64_t releases = releases_;
    holdChanged_.wait(guard, [&] { return releases_ != releases; });
    --held_;
}

void FaultInjectionVfs::waitUntilHeld(int count) {
    std::unique_lock guard(guard_);
    // Blocks the test thread until at least count operations are parked in waitIfHeld.
    holdChanged_.wait(guard, [&] { return held_ >= count; });
}

void FaultInjectionVfs::release() {
    {
        std::lock_guard guard(guard_);
        ++releases_;
    }
    // Notifies after the guard is dropped, so woken threads can take it at once.
    holdChanged_.notify_all();
}

std::int64_t FaultInjectionVfs::syncCount() {
    std::lock_guard guard(guard_);
    return syncs_;
}

void FaultInjectionVfs::dropUnsyncedWrites() {
    std::lock_guard guard(guard_);
    for (auto &[path, steps] : unsynced_) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;  // removed since: nothing to undo
        // Newest first: with two writes to the same bytes, undoing the later one and then the
        // earlier one leaves the original content.
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            // The size is restored first, then the old bytes are written back; an empty byte list
            // writes nothing.
            if (::ftruncate(fd, step->size) != 0 ||
                ::pwrite(fd, step->bytes.data(), step->bytes.size(), step->offset) !=
                    static_cast<ssize_t>(step->bytes.size()))
                throw std::runtime_error("cannot undo a write to " + path);
        }
        ::close(fd);
    }
    // Afterwards the files hold only synced data, and the cut, writesFail_, syncsFail_,
    // shmGrowthFails_ and the armed one-shot write and sync failures are all cleared.
    unsynced_.clear();
    cut_ = false;
    syncsFail_ = false;
    writesFail_ = false;
    shmGrowthFails_ = false;
    failingWrite_.clear();
    failingSync_.clear();
}
