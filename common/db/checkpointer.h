#pragma once
// Copies the write-ahead log back into the database file on a thread and
// connection of its own, so that no change waits for it: the writer runs
// without SQLite's automatic checkpoint and tells it how long the log has
// grown after each commit. Every `wakeFrames` frames a pass copies what no
// reader still needs, without the lock, then copies the few frames that
// came meanwhile between two changes (`betweenChanges`, the write lock
// held), so that the next change starts the log over at its beginning and
// the log file keeps its size: its synced writes overwrite instead of
// growing the file. When readers keep the log from being copied and it
// reaches `boundFrames`, it is emptied between two changes, readers given
// `readerWait` to finish. Once the log has failed (see log_write_vfs.h) it
// copies nothing more.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

struct CheckpointLimits {
    int wakeFrames = 8000;    // about 32 MiB of log (4 KiB pages)
    int boundFrames = 24000;  // about 94 MiB
    std::chrono::milliseconds readerWait{20};
    int finishFrames = 64;  // few enough to copy with the write lock held
};

class Checkpointer {
public:
    using Limits = CheckpointLimits;
    using BetweenChanges = std::function<void(const std::function<void()> &)>;
    // Told at the end of each pass whether it emptied the log.
    using PassEnded = std::function<void(bool emptied)>;

    // Opens its connection on the database file, whose log is at `logPath`;
    // throws dbException.
    Checkpointer(const std::string &path, std::string logPath, Limits limits, BetweenChanges betweenChanges,
                 PassEnded passEnded);
    // Stops the thread (a checkpoint under way ends first) and closes.
    ~Checkpointer();
    Checkpointer(const Checkpointer &) = delete;
    Checkpointer &operator=(const Checkpointer &) = delete;

    // Called by the writer after each commit with the frames now in the log.
    void logHolds(int frames);

private:
    void run();
    bool checkpoint(int mode, int &logFrames, int &copied);

    sqlite3 *connection_ = nullptr;
    std::string logPath_;
    Limits limits_;
    BetweenChanges betweenChanges_;
    PassEnded passEnded_;
    mutable std::mutex guard_;
    std::condition_variable wake_;
    int logFrames_ = 0;  // as the writer last reported
    int passedAt_ = 0;   // the log's frames when the last pass ended
    bool stopping_ = false;
    std::thread thread_;
};
