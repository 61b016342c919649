#pragma once
// Copies the write-ahead log back into the database file on a thread and
// connection of its own, so that no change waits for it: the writer runs
// without SQLite's automatic checkpoint and tells it how long the log has
// grown after each commit. A passive checkpoint every `wakeFrames` frames
// copies what no reader still needs. The writer starts the log over only
// when every frame has been copied as it begins, which a steady stream of
// changes rarely allows; so once the log holds `boundFrames` frames, the
// rest is copied and the log emptied between two changes, with the write
// lock held (`betweenChanges`) and readers given `readerWait` to finish.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

struct CheckpointLimits {
    int wakeFrames = 1000;   // about 4 MiB of log
    int boundFrames = 8192;  // about 32 MiB
    std::chrono::milliseconds readerWait{20};
};

class Checkpointer {
public:
    using Limits = CheckpointLimits;
    using BetweenChanges = std::function<void(const std::function<void()> &)>;

    // Opens its connection on the database file; throws dbException.
    Checkpointer(const std::string &path, Limits limits, BetweenChanges betweenChanges);
    // Stops the thread (a checkpoint under way ends first) and closes.
    ~Checkpointer();
    Checkpointer(const Checkpointer &) = delete;
    Checkpointer &operator=(const Checkpointer &) = delete;

    // Called by the writer after each commit with the frames now in the log.
    void logHolds(int frames);

    // Checkpoints run and logs emptied since start (for tests and benchmarks).
    std::uint64_t passes() const;
    std::uint64_t truncations() const;

private:
    void run();
    bool checkpoint(int mode, int &logFrames);

    sqlite3 *connection_ = nullptr;
    Limits limits_;
    BetweenChanges betweenChanges_;
    mutable std::mutex guard_;
    std::condition_variable wake_;
    int logFrames_ = 0;  // as the writer last reported
    int passedAt_ = 0;   // the log's frames when the last pass ended
    bool stopping_ = false;
    std::uint64_t passes_ = 0;
    std::uint64_t truncations_ = 0;
    std::thread thread_;
};
