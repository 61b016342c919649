#pragma once
// What the client does while a request waits for the server. For the first
// seconds it only waits; then a wait box opens (a small window with "取消",
// made by the windows' side, request_wait_box.h) and the event loop runs in
// it until the reply is complete, the transfer time-out ends the request or
// the box's 取消 gives it up. A login that waits longer still (the server
// serves its most clients at once and keeps the next ones waiting) has the
// box say so. Without a box maker requests simply wait.
#include "common/protocol/tcp_socket.h"

#include <chrono>
#include <functional>
#include <memory>

class WWWconnection;

class RequestWaitBox {
public:
    virtual ~RequestWaitBox() = default;
    // Lets the program go on for a moment; false once the employee asked to
    // cancel.
    virtual bool keepWaiting() = 0;
    // The login has waited `loginNoteAfter`: the box adds why that may be
    // and how to stop waiting.
    virtual void showLoginNote() = 0;
};

// What a wait is for.
enum class WaitFor { reply, login };

struct RequestWaitSettings {
    Timeout boxAfter = std::chrono::seconds(2);
    // How often a waiting request looks at the box.
    Timeout interval = std::chrono::milliseconds(50);
    std::function<std::unique_ptr<RequestWaitBox>()> openBox;
    // A login that has waited this long adds its note to the box.
    Timeout loginNoteAfter = std::chrono::seconds(5);
};

// The settings for every request from now on.
void setRequestWait(RequestWaitSettings settings);
const RequestWaitSettings &requestWait();

// One request's wait, lent to its connection while it is sent and answered;
// the box closes with it.
class RequestWaiting : public TransferWait {
public:
    explicit RequestWaiting(WWWconnection &connection, WaitFor purpose = WaitFor::reply);
    ~RequestWaiting() override;
    RequestWaiting(const RequestWaiting &) = delete;
    RequestWaiting &operator=(const RequestWaiting &) = delete;

    bool keepWaiting() override;

private:
    WWWconnection &connection_;
    WaitFor purpose_;
    std::chrono::steady_clock::time_point start_;
    bool noted_ = false;
    std::unique_ptr<RequestWaitBox> box_;
};
