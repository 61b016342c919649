#include "common/db/checkpointer.h"

#include "common/db/db_exception.h"
#include "common/db/log_write_vfs.h"

#include <sqlite3.h>

Checkpointer::Checkpointer(const std::string &path, std::string logPath, Limits limits, BetweenChanges betweenChanges,
                           PassEnded passEnded)
    : logPath_(std::move(logPath)),
      limits_(limits),
      betweenChanges_(std::move(betweenChanges)),
      passEnded_(std::move(passEnded)) {
    // The writer's VFS: a failure of the log recorded there refuses this
    // connection's syncs and its writes into the database file, wherever a
    // checkpoint stands when the failure comes.
    if (sqlite3_open_v2(path.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        logWriteVfsName()) != SQLITE_OK) {
        const std::string text = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
        sqlite3_close_v2(connection_);
        throw dbException("cannot open the checkpoint connection: " + text);
    }
    // FULL: the log is synced before its frames reach the database file, and
    // the database file before the log may be reused.
    sqlite3_exec(connection_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard guard(guard_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close_v2(connection_);
}

void Checkpointer::logHolds(int frames) {
    bool due;
    {
        std::lock_guard guard(guard_);
        if (frames < logFrames_) passedAt_ = 0;  // the writer started the log over
        logFrames_ = frames;
        due = logFrames_ - passedAt_ >= limits_.wakeFrames;
    }
    if (due) wake_.notify_one();
}

bool Checkpointer::checkpoint(int mode, int &logFrames, int &copied) {
    return sqlite3_wal_checkpoint_v2(connection_, "main", mode, &logFrames, &copied) == SQLITE_OK;
}

void Checkpointer::run() {
    std::unique_lock guard(guard_);
    for (;;) {
        wake_.wait(guard, [&] { return stopping_ || logFrames_ - passedAt_ >= limits_.wakeFrames; });
        if (stopping_) return;
        if (logWriteFailed(logPath_)) {
            passedAt_ = logFrames_;  // nothing more is copied
            continue;
        }
        guard.unlock();
        // A failed checkpoint leaves the log as it was: the next pass retries.
        // The passes without the lock copy the bulk while changes go on.
        int logFrames = 0;
        int copied = 0;
        for (int pass = 0; pass < 8; ++pass) {
            if (!checkpoint(SQLITE_CHECKPOINT_PASSIVE, logFrames, copied) ||
                logFrames - copied <= limits_.finishFrames)
                break;
        }
        bool emptied = false;
        if (logFrames >= limits_.boundFrames) {
            sqlite3_busy_timeout(connection_, static_cast<int>(limits_.readerWait.count()));
            betweenChanges_([&] {
                int ignored = 0;
                emptied = checkpoint(SQLITE_CHECKPOINT_TRUNCATE, ignored, ignored);
            });
            sqlite3_busy_timeout(connection_, 0);
        } else if (logFrames > 0) {
            // The few frames left are copied between two changes, so that
            // the next change starts the log over at its beginning: a
            // synced overwrite of the log costs far less than a synced
            // append that also grows the file.
            betweenChanges_([&] {
                int ignored = 0;
                checkpoint(SQLITE_CHECKPOINT_PASSIVE, ignored, ignored);
            });
        }
        passEnded_(emptied);
        guard.lock();
        if (emptied) logFrames_ = 0;
        // Frames a reader still held are copied at the next pass, once as
        // many new ones have come.
        passedAt_ = logFrames_;
    }
}
