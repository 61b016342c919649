/*
 * Wraps POSIX IPv4 TCP sockets for the protocol. connectTo resolves and connects with retries,
 * TcpSocket moves exact byte counts, and ListeningSocket accepts until an eventfd wakes it. Every
 * wait goes through waitReady, which keeps a shared deadline and, given a TransferWait, cuts each
 * poll into its intervals so the client can give up. Connected and accepted sockets are blocking;
 * transfers stay bounded by using MSG_DONTWAIT with poll. Reads pass through a per-socket buffer,
 * so several fields can come from one recv.
 */
#include "common/protocol/tcp_socket.h"

#include "common/protocol/net_address.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string errnoText(int error) { return std::strerror(error); }

// Milliseconds left until the deadline for poll(); -1 waits without limit.
int remainingMs(Timeout timeout, Clock::time_point deadline) {
    if (timeout.count() < 0) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already passed gives 0, so poll only checks readiness once; 30 ms left gives 30.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until the socket is ready for `events`; false on time-out or error.
// With a `wait` the poll is cut into its intervals, and the wait is asked
// after each whether to go on; it is asked as often when the socket keeps
// getting ready, so that a peer sending a byte now and then cannot hold the
// client where its wait box never comes.
bool waitReady(int fd, short events, Timeout timeout, Clock::time_point deadline, TransferWait *wait) {
    for (;;) {
        int ms = remainingMs(timeout, deadline);
        const int interval = wait ? static_cast<int>(wait->interval.count()) : -1;
        // With a wait, each poll lasts at most one interval: 180 ms left and a 50 ms interval poll
        // for 50; no limit (-1) also polls for 50.
        if (wait && (ms < 0 || ms > interval)) ms = interval;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, ms);
        // Readiness still consults the wait, but only once an interval has passed since it was
        // last asked.
        if (rc > 0) return !wait || wait->askWhenDue();
        if (rc == 0) {
            // Time-out is judged by the whole deadline, not the shortened poll: an interval ending
            // with time left asks the wait and polls again.
            if (!wait || remainingMs(timeout, deadline) == 0) return false;
            if (!wait->ask()) return false;
            continue;
        }
        // EINTR restarts the poll with the remaining time recomputed; any other poll error counts
        // as failure.
        if (errno != EINTR) return false;
    }
}

void disableNagle(int fd) {
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Returns every IPv4 address found, with the port set on each; on a lookup failure the list is
// empty and `error` holds gai_strerror's text.
std::vector<sockaddr_in> resolveIpv4(const std::string &host, std::uint16_t port,
                                     std::string &error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    std::vector<sockaddr_in> addresses;
    if (rc != 0) {
        error = ::gai_strerror(rc);
        return addresses;
    }
    for (addrinfo *a = found; a; a = a->ai_next) {
        sockaddr_in address;
        std::memcpy(&address, a->ai_addr, sizeof address);
        // getaddrinfo was given no service, so the port is set here in network order.
        address.sin_port = htons(port);
        addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return addresses;
}

// Refused lets connectTo move to the next address or attempt; Failed ends connecting.
enum class ConnectResult { Connected, Refused, Failed };

// The socket connects in the background while the caller waits for it (with
// a `wait`, in its intervals, asking it whether to go on); once connected it
// blocks again, as every transfer expects.
ConnectResult connectOnce(const sockaddr_in &address, TransferWait *wait, int &fdOut, std::string &error) {
    // Non-blocking, so connect returns at once and the wait can be asked while the connection is
    // under way.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errnoText(errno);
        return ConnectResult::Failed;
    }
    int failure = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ? 0 : errno;
    // After EINTR the connect also goes on in the background, so both cases wait for writability
    // and then read the outcome from SO_ERROR.
    if (failure == EINPROGRESS || failure == EINTR) {
        // Timeout(-1) sets no deadline: only the wait can end this, and without one the poll
        // blocks until the connection settles.
        if (!waitReady(fd, POLLOUT, Timeout(-1), Clock::now(), wait)) {
            ::close(fd);
            error = "connecting was given up";
            return ConnectResult::Failed;
        }
        socklen_t length = sizeof failure;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
    }
    // Clearing O_NONBLOCK leaves time-outs to the MSG_DONTWAIT and poll of each transfer.
    if (failure == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) failure = errno;
    if (failure == 0) {
        fdOut = fd;
        return ConnectResult::Connected;
    }
    ::close(fd);
    error = errnoText(failure);
    // Only ECONNREFUSED is retried; every other error, such as an unreachable host, is Failed.
    return failure == ECONNREFUSED ? ConnectResult::Refused : ConnectResult::Failed;
}

// Sleeps for `delay`, asking `wait` at each of its intervals whether to go
// on; false when it gave up.
bool pauseBetweenAttempts(Timeout delay, TransferWait *wait) {
    // Without a wait the whole delay is one sleep that nothing can cut short.
    if (!wait) {
        std::this_thread::sleep_for(delay);
        return true;
    }
    const auto until = Clock::now() + delay;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        // Each sleep is one interval or the rest of the delay: a 5 s delay with 50 ms intervals
        // asks the wait about 100 times.
        std::this_thread::sleep_for(std::min<Clock::duration>(wait->interval, until - now));
        if (!wait->ask()) return false;
    }
    return true;
}

}  // namespace

bool TransferWait::ask() {
    lastAsked_ = Clock::now();
    return keepWaiting();
}

// A socket that keeps getting ready thus still consults the wait about as often as a silent one,
// never more than once per interval.
bool TransferWait::askWhenDue() { return Clock::now() - lastAsked_ < interval || ask(); }

TcpSocket::TcpSocket(int fd) : fd_(fd) {}

TcpSocket::~TcpSocket() { ::close(fd_); }

std::unique_ptr<TcpSocket> TcpSocket::connectTo(const std::string &address, const ConnectOptions &options,
                                                std::string &error, TransferWait *wait) {
    const auto parsed = parseNetAddress(address);
    if (!parsed) {
        error = "invalid address";
        return nullptr;
    }
    const auto addresses = resolveIpv4(parsed->host, parsed->port, error);
    if (addresses.empty()) {
        if (error.empty()) error = "host has no IPv4 address";
        return nullptr;
    }
    // Each attempt walks every address, and a refusal falls through to the next; 5 attempts over 2
    // addresses try up to 10 connects.
    for (int attempt = 1; attempt <= options.attempts; ++attempt) {
        for (const auto &candidate : addresses) {
            int fd = -1;
            switch (connectOnce(candidate, wait, fd, error)) {
            case ConnectResult::Connected:
                disableNagle(fd);
                return std::make_unique<TcpSocket>(fd);
            case ConnectResult::Refused:
                break;
            case ConnectResult::Failed:
                // connectOnce has already put its reason in `error`.
                return nullptr;
            }
        }
        // No pause follows the last attempt.
        if (attempt < options.attempts && !pauseBetweenAttempts(options.delay, wait)) {
            error = "connecting was given up";
            return nullptr;
        }
    }
    // Every address was refused on every attempt; `error` holds the text of the last refusal.
    return nullptr;
}

// Receives what is there (at most the free room of the buffer), waiting for
// it when nothing is; false on time-out, close or error.
bool TcpSocket::fillBuffer(Timeout timeout, Clock::time_point deadline, TransferWait *wait) {
    // The buffer is allocated at the first read, so a socket that only writes never allocates one.
    if (!buffer_) buffer_ = std::make_unique<char[]>(bufferSize);
    for (;;) {
        // MSG_DONTWAIT first takes whatever is already queued; the socket is polled only when
        // nothing is.
        const ssize_t got = ::recv(fd_, buffer_.get() + bufferEnd_, bufferSize - bufferEnd_, MSG_DONTWAIT);
        if (got > 0) {
            bufferEnd_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) return false;  // the peer closed the connection
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // After readiness the loop retries recv; a failed wait ends the read with the buffer
        // unchanged.
        if (!waitReady(fd_, POLLIN, timeout, deadline, wait)) return false;
    }
}

bool TcpSocket::readExact(void *buffer, std::size_t n, Timeout timeout, TransferWait *wait) {
    // The deadline is fixed once, so all n bytes share one time-out; a negative time-out gives a
    // past deadline, which remainingMs ignores.
    return readExact(buffer, n, timeout, Clock::now() + timeout, wait);
}

bool TcpSocket::readExact(void *buffer, std::size_t n, Timeout timeout, Clock::time_point deadline,
                          TransferWait *wait) {
    auto *bytes = static_cast<char *>(buffer);
    while (n > 0) {
        if (bufferStart_ == bufferEnd_) {
            // Rewinding only when empty lets fillBuffer use the whole buffer, and unread bytes
            // never need moving.
            bufferStart_ = bufferEnd_ = 0;
            if (!fillBuffer(timeout, deadline, wait)) return false;
        }
        // A read larger than what is buffered takes it and refills: 10 wanted with 4 buffered
        // copies 4, then refills for 6.
        const std::size_t taken = std::min(n, bufferEnd_ - bufferStart_);
        std::memcpy(bytes, buffer_.get() + bufferStart_, taken);
        bufferStart_ += taken;
        bytes += taken;
        n -= taken;
    }
    return true;
}

bool TcpSocket::writeAll(const void *buffer, std::size_t n, Timeout timeout, TransferWait *wait) {
    return writeAll(buffer, n, timeout, Clock::now() + timeout, wait);
}

bool TcpSocket::writeAll(const void *buffer, std::size_t n, Timeout timeout, Clock::time_point deadline,
                         TransferWait *wait) {
    const auto *bytes = static_cast<const char *>(buffer);
    while (n > 0) {
        // Writability is awaited before every send, so a full send queue is bounded by the
        // deadline and the wait.
        if (!waitReady(fd_, POLLOUT, timeout, deadline, wait)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE.
        const ssize_t sent = ::send(fd_, bytes, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            bytes += sent;
            n -= static_cast<std::size_t>(sent);
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
    }
    return true;
}

bool TcpSocket::hasPendingInput() const {
    // Buffered bytes count even when the kernel holds nothing more.
    if (bufferStart_ < bufferEnd_) return true;
    pollfd p{fd_, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, 0);
    } while (rc < 0 && errno == EINTR);
    // A poll of zero time: any nonzero result, an error or a hang-up included, counts as pending.
    return rc != 0;
}

std::string TcpSocket::peerAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        address.sin_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

// Unlike close, this leaves the descriptor valid for the owning thread while its pending polls
// wake and its recv or send then fails.
void TcpSocket::shutdown() { ::shutdown(fd_, SHUT_RDWR); }

ListeningSocket::ListeningSocket(int fd, int wakeFd, std::uint16_t port)
    : fd_(fd), wakeFd_(wakeFd), port_(port) {}

ListeningSocket::~ListeningSocket() {
    ::close(fd_);
    ::close(wakeFd_);
}

std::unique_ptr<ListeningSocket> ListeningSocket::open(const std::string &address, int backlog,
                                                       std::string &error) {
    const auto parsed = parseNetAddress(address);
    if (!parsed) {
        error = "invalid address";
        return nullptr;
    }
    sockaddr_in bindAddress{};
    bindAddress.sin_family = AF_INET;
    bindAddress.sin_port = htons(parsed->port);
    // An empty host or localhost binds INADDR_ANY; any other host binds only its first resolved
    // IPv4 address.
    if (meansEveryInterface(parsed->host)) {
        bindAddress.sin_addr.s_addr = htonl(INADDR_ANY);
    } else {
        const auto addresses = resolveIpv4(parsed->host, parsed->port, error);
        if (addresses.empty()) {
            if (error.empty()) error = "host has no IPv4 address";
            return nullptr;
        }
        bindAddress = addresses.front();
    }

    // Non-blocking, so that a client gone between poll and accept cannot
    // leave the listener blocked where `cancel` does not reach it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errnoText(errno);
        return nullptr;
    }
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // getsockname reads back the bound port, so asking for port 0 reports the port the kernel
    // chose.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&bindAddress), sizeof bindAddress) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &length) != 0) {
        error = errnoText(errno);
        ::close(fd);
        return nullptr;
    }
    // accept polls this eventfd beside the listener, and cancel writes to it.
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        error = errnoText(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ListeningSocket>(new ListeningSocket(fd, wakeFd, ntohs(bound.sin_port)));
}

std::unique_ptr<TcpSocket> ListeningSocket::accept(std::string &error) {
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int rc = ::poll(p, 2, -1);
        if (rc < 0) {
            if (errno == EINTR) continue;
            error = errnoText(errno);
            return nullptr;
        }
        // A cancel wins over a connection that is ready in the same poll; the eventfd is never
        // read, so it stays signalled and every later accept fails too.
        if (p[1].revents != 0) {
            error = "cancelled";
            return nullptr;
        }
        // Without SOCK_NONBLOCK the accepted socket blocks, like a connected one, and its
        // transfers rely on MSG_DONTWAIT and poll.
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            disableNagle(fd);
            return std::make_unique<TcpSocket>(fd);
        }
        // A client that gave up between poll and accept is not a failure.
        if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
        error = errnoText(errno);
        return nullptr;
    }
}

void ListeningSocket::cancel() {
    // eventfd writes are 8-byte counts; any count above zero makes the descriptor readable for the
    // current accept and every later one.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}
