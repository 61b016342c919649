#pragma once
// Counts what a database does while it is watched (from construction to
// destruction): changes begun, frames appended to the log, syncs of the
// log, checkpoints run, logs emptied and times the log started over at its
// beginning.
#include "common/db/database_observer.h"
#include "common/db/zelbo_database.h"

#include <atomic>
#include <cstdint>

class DatabaseCounts : public DatabaseObserver {
public:
    explicit DatabaseCounts(zelboDatabase &database) : database_(database) { database_.setObserver(this); }
    ~DatabaseCounts() override { database_.setObserver(nullptr); }
    DatabaseCounts(const DatabaseCounts &) = delete;
    DatabaseCounts &operator=(const DatabaseCounts &) = delete;

    std::uint64_t changesBegun() const { return changes_.load(); }
    std::uint64_t frames() const { return frames_.load(); }
    std::uint64_t restarts() const { return restarts_.load(); }
    std::uint64_t syncs() const { return syncs_.load(); }
    std::uint64_t checkpoints() const { return checkpoints_.load(); }
    std::uint64_t truncations() const { return truncations_.load(); }

    void changeBegun() override { ++changes_; }
    void logGrew(int frames, bool startedOver) override {
        frames_ += static_cast<std::uint64_t>(frames);
        if (startedOver) ++restarts_;
    }
    void logSynced() override { ++syncs_; }
    void checkpointPassed(bool emptied) override {
        ++checkpoints_;
        if (emptied) ++truncations_;
    }

private:
    zelboDatabase &database_;
    std::atomic<std::uint64_t> changes_{0};
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<std::uint64_t> restarts_{0};
    std::atomic<std::uint64_t> syncs_{0};
    std::atomic<std::uint64_t> checkpoints_{0};
    std::atomic<std::uint64_t> truncations_{0};
};
