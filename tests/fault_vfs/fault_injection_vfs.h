#pragma once
// A power cut for SQLite, in the manner of LevelDB's fault injection test:
// a VFS over the default one that remembers, for every file, what it
// received since that file's last sync. cutPower() makes every later write,
// truncate, sync and delete fail (the machine is off: nothing more reaches
// the disk and no change can be acknowledged); once every connection is
// closed, dropUnsyncedWrites() undoes every write no sync covered, leaving
// the files exactly as a disk that honours fsync and nothing more would. A
// sync covers the writes to its file that ended before it began, whichever
// handle of the file made them. failSyncs() makes only the syncs fail, as
// a disk that takes writes but reports an error on fsync; failWrites() only
// the writes, as a full disk. failNextWrite() and failNextSync() refuse one
// write or sync of a file, as a disk with one bad moment; failShmGrowth()
// refuses every growth of a shared-memory index. holdNextSync() and
// holdNextShmGrowth() keep one such call waiting until release(), so that
// a test can make something else happen meanwhile.
//
// While it lives it is the default VFS of the process, so every connection
// opened meanwhile goes through it. One at a time. Directory entries are
// taken as durable (SQLite syncs the folder of the files it creates).
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FaultInjectionVfs {
public:
    FaultInjectionVfs();
    ~FaultInjectionVfs();  // the previous default VFS is the default again
    FaultInjectionVfs(const FaultInjectionVfs &) = delete;
    FaultInjectionVfs &operator=(const FaultInjectionVfs &) = delete;

    void cutPower();
    void failSyncs();
    void failWrites();
    // The next write (sync) of a file whose path ends in `suffix` fails with
    // an I/O error; the ones after it succeed again.
    void failNextWrite(const std::string &suffix);
    void failNextSync(const std::string &suffix);
    void failShmGrowth();
    // The next sync of a file whose path ends in `suffix` (the next growth of
    // a shared-memory index) waits, once what it covers is taken, until
    // release() lets every held call go on; waitUntilHeld() returns once
    // `count` calls wait.
    void holdNextSync(const std::string &suffix);
    void holdNextShmGrowth();
    void waitUntilHeld(int count = 1);
    void release();
    // Call with every connection closed; power is back afterwards.
    void dropUnsyncedWrites();
    // Syncs that reached the disk so far.
    std::int64_t syncCount();

    struct UndoStep {
        sqlite3_int64 size;    // the file's size before the step
        sqlite3_int64 offset;  // where `bytes` stood before the step
        std::string bytes;
    };

private:
    friend struct FaultFile;
    bool cutNow();
    // Waits while the call is held (the guard held by `guard`).
    void waitIfHeld(std::unique_lock<std::mutex> &guard);
    sqlite3_vfs vfs_{};
    sqlite3_vfs *base_ = nullptr;
    std::mutex guard_;
    bool cut_ = false;
    bool syncsFail_ = false;
    bool writesFail_ = false;
    std::string failingWrite_;  // suffixes of the next refused write and sync
    std::string failingSync_;
    bool shmGrowthFails_ = false;
    std::string heldSync_;  // suffix of the next held sync
    bool holdShmGrowth_ = false;
    int held_ = 0;  // calls waiting
    std::uint64_t releases_ = 0;
    std::condition_variable holdChanged_;
    std::int64_t syncs_ = 0;
    std::map<std::string, std::vector<UndoStep>> unsynced_;  // by file path
};
