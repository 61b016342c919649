/*
 * Collects server log lines and the latest login list under one mutex, so server threads can
 * report while tests read copies.
 */
#include "tests/server_support/recording_observer.h"

void RecordingObserver::logLine(const std::string &line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

void RecordingObserver::loginsChanged(const std::vector<LoginRow> &rows) {
    std::lock_guard lock(mutex_);
    // Replaces rather than appends, so only the latest list is kept.
    rows_ = rows;
}

std::vector<std::string> RecordingObserver::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<LoginRow> RecordingObserver::rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}
