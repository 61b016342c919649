/*
 * Runs a loopback TCP server on its own thread that records every client request and replies from
 * a queue of scripted steps. Tests queue steps through answer, answerRaw, answerRawAndStay,
 * answerPaced and drop under mutex_. serve() accepts one connection at a time. serveConnection
 * reads each request as a 4-byte little-endian code, plus a length word and body for codes that
 * carry one. Only requests with a body take a step, and an empty queue acts as a drop. The
 * destructor sets stopping_, shuts the current socket, wakes paced pauses and cancels the listener
 * before joining, so the thread can leave wherever it blocks.
 */
#include "tests/client_support/scripted_peer.h"

#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// One limit for every read and write on an accepted connection, so a silent client fails its
// connection instead of holding the peer thread forever.
constexpr Timeout readLimit = std::chrono::seconds(30);

}  // namespace

// Prefixes the body with its size as a 4-byte little-endian word; a 3-byte body becomes 7 bytes
// beginning 03 00 00 00.
Bytes framed(const Bytes &body) {
    Bytes bytes(4);
    storeLittleEndian(bytes.data(), static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Port 0 lets the system choose a free port, which address() reads back; the thread starts only
// once listener_ exists.
ScriptedPeer::ScriptedPeer() {
    std::string error;
    listener_ = ListeningSocket::open("127.0.0.1:0", 4, error);
    if (!listener_) throw std::runtime_error("scripted peer cannot listen: " + error);
    thread_ = std::thread([this] { serve(); });
}

// Order matters: stopping_ and the socket shutdown happen under the lock so serve() cannot publish
// a new current_ in between, and serve() can only leave through a failed accept or the stopping_
// check.
ScriptedPeer::~ScriptedPeer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (current_) current_->shutdown();
    }
    arrived_.notify_all();  // a paced answer stops between its chunks
    listener_->cancel();
    thread_.join();
}

std::string ScriptedPeer::address() const { return "127.0.0.1:" + std::to_string(listener_->port()); }

// Steps are taken first in, first out, one per request with a body, whichever connection that
// request arrives on.
void ScriptedPeer::answer(Bytes body) {
    std::lock_guard lock(mutex_);
    steps_.push_back({Step::framed, std::move(body)});
}

void ScriptedPeer::answerRaw(Bytes bytes) {
    std::lock_guard lock(mutex_);
    steps_.push_back({Step::raw, std::move(bytes)});
}

void ScriptedPeer::answerRawAndStay(Bytes bytes) {
    std::lock_guard lock(mutex_);
    steps_.push_back({Step::rawStaying, std::move(bytes)});
}

void ScriptedPeer::answerPaced(Bytes bytes, std::size_t chunk, Timeout pause) {
    std::lock_guard lock(mutex_);
    steps_.push_back({Step::paced, std::move(bytes), chunk, pause});
}

void ScriptedPeer::drop() {
    std::lock_guard lock(mutex_);
    steps_.push_back({Step::drop, {}});
}

// Returns a copy taken under the lock, so the caller can inspect it while the peer thread keeps
// appending.
std::vector<ReceivedRequest> ScriptedPeer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The predicate is checked before waiting, so requests that already arrived return true at once;
// false means fewer than count arrived within 10 seconds.
bool ScriptedPeer::waitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() >= count; });
}

// Connections are numbered from 1 in accept order and served one after another, so a second client
// waits until the current connection ends.
void ScriptedPeer::serve() {
    for (int number = 1;; ++number) {
        std::string error;
        std::unique_ptr<TcpSocket> socket = listener_->accept(error);
        if (!socket) return;
        {
            std::lock_guard lock(mutex_);
            // Checked after accept because the destructor may have run while accept was blocked;
            // the new socket is then left unserved.
            if (stopping_) return;
            current_ = socket.get();
        }
        serveConnection(*socket, number);
        std::lock_guard lock(mutex_);
        current_ = nullptr;
    }
}

// true means the script ended the connection and false means a read or write failed; serve()
// treats both the same.
bool ScriptedPeer::serveConnection(TcpSocket &socket, int number) {
    for (;;) {
        unsigned char head[4];
        if (!socket.readExact(head, 4, readLimit)) return false;
        ReceivedRequest request;
        request.code = static_cast<std::int32_t>(loadLittleEndian<std::uint32_t>(head));
        request.connectionNumber = number;
        // Bare codes carry no length word, so reading one here would swallow the head of the next
        // request.
        if (requestHasBody(request.code)) {
            if (!socket.readExact(head, 4, readLimit)) return false;
            request.body.resize(loadLittleEndian<std::uint32_t>(head));
            if (!request.body.empty() && !socket.readExact(request.body.data(), request.body.size(), readLimit))
                return false;
        }
        // Left as drop when no step is queued, which closes the connection without an answer.
        Step step{Step::drop, {}};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            arrived_.notify_all();
            // Bare codes are recorded and announced but take no step; the loop goes on to read the
            // next request on the same connection.
            if (!requestHasBody(request.code)) continue;
            if (!steps_.empty()) {
                step = std::move(steps_.front());
                steps_.pop_front();
            }
        }
        // Returning ends this connection; serve() then clears current_ and accepts the next one.
        if (step.kind == Step::drop) return true;
        if (step.kind == Step::paced) {
            if (!sendPaced(socket, step)) return false;
            continue;
        }
        // Only framed steps get the length prefix; raw and rawStaying bytes go out unchanged.
        const Bytes bytes = step.kind == Step::framed ? framed(step.bytes) : step.bytes;
        if (!socket.writeAll(bytes.data(), bytes.size(), readLimit)) return false;
        // raw ends the connection after writing, while rawStaying falls through and keeps reading
        // requests.
        if (step.kind == Step::raw) return true;
    }
}

// Writes step.chunk bytes at a time and pauses after each, the last included: 10 bytes in chunks
// of 4 go out as 4, 4 and 2. The pause waits on arrived_ for stopping_, so the destructor's
// notify_all ends it early and the send reports false.
bool ScriptedPeer::sendPaced(TcpSocket &socket, const Step &step) {
    for (std::size_t sent = 0; sent < step.bytes.size(); sent += step.chunk) {
        const std::size_t size = std::min(step.chunk, step.bytes.size() - sent);
        if (!socket.writeAll(step.bytes.data() + sent, size, readLimit)) return false;
        std::unique_lock lock(mutex_);
        if (arrived_.wait_for(lock, step.pause, [this] { return stopping_; })) return false;
    }
    return true;
}

// Runs write against a fresh WWWconnection and copies its first outputUsed output bytes; no length
// frame is added, which answer() does when sending.
Bytes replyBody(const std::function<void(WWWconnection &)> &write) {
    WWWconnection scratch;
    write(scratch);
    const auto *start = reinterpret_cast<const unsigned char *>(scratch.output.get());
    return Bytes(start, start + scratch.outputUsed);
}
