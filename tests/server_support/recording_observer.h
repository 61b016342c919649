#pragma once
// Keeps what the server reports, for tests to look at.
#include "server/session/server_events.h"

#include <mutex>
#include <string>
#include <vector>

class RecordingObserver : public ServerObserver {
public:
    void logLine(const std::string &line) override;
    void loginsChanged(const std::vector<LoginRow> &rows) override;

    std::vector<std::string> lines() const;
    std::vector<LoginRow> rows() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<LoginRow> rows_;
};
