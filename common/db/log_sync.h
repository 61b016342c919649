#pragma once
// A second handle on a connection's write-ahead log, opened through the
// connection's own VFS, so that the log can be synced on another thread
// while the connection goes on writing. A sync covers every frame whose
// write finished before it began.
#include <cstddef>
#include <memory>

struct sqlite3;
struct sqlite3_file;

class LogSync {
public:
    // Opens "<database>-wal" of the connection's main database; the log
    // must exist (the connection is in WAL mode and has read once).
    // Throws dbException when it cannot be opened.
    explicit LogSync(sqlite3 *connection);
    ~LogSync();
    LogSync(const LogSync &) = delete;
    LogSync &operator=(const LogSync &) = delete;

    // False when the disk did not take it; what was not synced is then in
    // doubt, whatever later syncs answer.
    bool sync();

private:
    std::unique_ptr<std::max_align_t[]> storage_;
    sqlite3_file *file_ = nullptr;
};
