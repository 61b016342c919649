/*
 * Keeps one process-wide RequestWaitSettings. It also holds the RequestWaiting, which installs
 * itself as the connection's transferWait for its lifetime and opens the box once boxAfter has
 * passed.
 */
#include "client/shell/session/request_wait.h"

#include "common/protocol/www_connection.h"

namespace {

RequestWaitSettings &settings() {
    static RequestWaitSettings current;
    return current;
}

}  // namespace

void setRequestWait(RequestWaitSettings replacement) { settings() = std::move(replacement); }

const RequestWaitSettings &requestWait() { return settings(); }

RequestWaiting::RequestWaiting(WWWconnection &connection, WaitFor purpose)
    : connection_(connection), purpose_(purpose), start_(std::chrono::steady_clock::now()) {
    // The interval is copied at construction, so setRequestWait affects only later waits.
    interval = settings().interval;
    connection_.transferWait = this;
}

RequestWaiting::~RequestWaiting() { connection_.transferWait = nullptr; }

bool RequestWaiting::keepWaiting() {
    const auto waited = std::chrono::steady_clock::now() - start_;
    if (!box_ && settings().openBox && waited >= settings().boxAfter) box_ = settings().openBox();
    if (!box_) return true;
    // Both times count from start_: with the defaults the box opens at 2 s and the login note at 5
    // s.
    if (purpose_ == WaitFor::login && !noted_ && waited >= settings().loginNoteAfter) {
        box_->showLoginNote();
        noted_ = true;
    }
    return box_->keepWaiting();
}
