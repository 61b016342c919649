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

RequestWaiting::RequestWaiting(WWWconnection &connection)
    : connection_(connection), start_(std::chrono::steady_clock::now()) {
    interval = settings().interval;
    connection_.transferWait = this;
}

RequestWaiting::~RequestWaiting() { connection_.transferWait = nullptr; }

bool RequestWaiting::keepWaiting() {
    if (!box_ && settings().openBox && std::chrono::steady_clock::now() - start_ >= settings().boxAfter)
        box_ = settings().openBox();
    return !box_ || box_->keepWaiting();
}
