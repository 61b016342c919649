#pragma once
// What a test or a benchmark watches of a database: its changes, the log's
// growth, syncs and copies. The programs watch nothing; nothing is called
// unless an observer is set.
#include <atomic>
#include <shared_mutex>

class DatabaseObserver {
public:
    virtual ~DatabaseObserver() = default;
    // A change began on the write connection.
    virtual void changeBegun() {}
    // A commit appended `frames` frames to the log, written from its
    // beginning when `startedOver` (the log had been copied back).
    virtual void logGrew(int /*frames*/, bool /*startedOver*/) {}
    // A sync of the log ended, whether it succeeded or not.
    virtual void logSynced() {}
    // The checkpointer ended a pass; `emptied` when it emptied the log.
    virtual void checkpointPassed(bool /*emptied*/) {}
};

// Where a database keeps its observer. Calls come on the database's own
// threads, some holding its write lock: an observer must not wait for the
// database.
class DatabaseObserverSlot {
public:
    // Sets the observer (nullptr: none). Returns once no call to the
    // previous one is in progress, so the caller may then destroy it.
    void set(DatabaseObserver *observer) {
        std::unique_lock lock(guard_);
        observer_ = observer;
        set_ = observer != nullptr;
    }

    template <class Call>
    void tell(Call call) {
        if (!set_.load(std::memory_order_relaxed)) return;
        std::shared_lock lock(guard_);
        if (observer_) call(*observer_);
    }

private:
    std::shared_mutex guard_;
    DatabaseObserver *observer_ = nullptr;
    std::atomic<bool> set_{false};
};
