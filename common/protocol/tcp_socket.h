#pragma once
// Our own thin layer over POSIX TCP sockets: a connected stream with reads
// and writes of an exact count under a deadline, and a listening socket whose
// blocked accept another thread can wake.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A negative time-out means no limit.
using Timeout = std::chrono::milliseconds;

// What a client does while one of its transfers waits for the peer: asked
// about every `interval` of waiting, whether the peer is silent or keeps
// sending a little now and then; false gives the transfer up at once.
class TransferWait {
public:
    virtual ~TransferWait() = default;
    virtual bool keepWaiting() = 0;
    Timeout interval = std::chrono::milliseconds(50);

    // keepWaiting, noting when it was asked.
    bool ask();
    // ask, once an interval has passed since it was last asked.
    bool askWhenDue();

private:
    std::chrono::steady_clock::time_point lastAsked_ = std::chrono::steady_clock::now();
};

struct ConnectOptions {
    int attempts = 5;
    Timeout delay = std::chrono::seconds(5);  // between two attempts
};

class TcpSocket {
public:
    explicit TcpSocket(int fd);
    ~TcpSocket();
    TcpSocket(const TcpSocket &) = delete;
    TcpSocket &operator=(const TcpSocket &) = delete;

    // Resolves the host of "<host>:<port>" and tries each IPv4 address in
    // turn; a refused connection moves on, and after the last address the
    // next attempt starts after the delay. Any other error fails at once.
    // Null on failure, with the reason in `error`. With a `wait`, it is
    // asked at each of its intervals, while a connection is under way and
    // between attempts, whether to go on.
    static std::unique_ptr<TcpSocket> connectTo(const std::string &address, const ConnectOptions &options,
                                                std::string &error, TransferWait *wait = nullptr);

    // Exactly n bytes within the time-out; false on time-out, close or error,
    // or when `wait` gives up.
    bool readExact(void *buffer, std::size_t n, Timeout timeout, TransferWait *wait = nullptr);
    bool writeAll(const void *buffer, std::size_t n, Timeout timeout, TransferWait *wait = nullptr);
    // The same by a deadline that several transfers share (the pieces of one
    // packet); a negative `timeout` means there is none.
    bool readExact(void *buffer, std::size_t n, Timeout timeout, std::chrono::steady_clock::time_point deadline,
                   TransferWait *wait);
    bool writeAll(const void *buffer, std::size_t n, Timeout timeout, std::chrono::steady_clock::time_point deadline,
                  TransferWait *wait);

    // Something arrived that no read has taken yet (or the peer closed the
    // connection, or it failed).
    bool hasPendingInput() const;

    // Dotted IPv4 address of the other end ("" when unknown).
    std::string peerAddress() const;

    // Makes every blocked and later read or write of this socket fail. Safe
    // to call from another thread while the owner is reading or writing.
    void shutdown();

private:
    // Bytes received beyond what the last read asked for: a request's code,
    // length and body usually arrive together and are then taken with one
    // system call instead of one (and a poll) per field.
    static constexpr std::size_t bufferSize = 16384;
    bool fillBuffer(Timeout timeout, std::chrono::steady_clock::time_point deadline, TransferWait *wait);

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
};

class ListeningSocket {
public:
    ~ListeningSocket();
    ListeningSocket(const ListeningSocket &) = delete;
    ListeningSocket &operator=(const ListeningSocket &) = delete;

    // Listens on "<host>:<port>" with SO_REUSEADDR (port 0 picks a free port).
    static std::unique_ptr<ListeningSocket> open(const std::string &address, int backlog,
                                                 std::string &error);

    // Blocks until a client connects; null after an error or `cancel`.
    std::unique_ptr<TcpSocket> accept(std::string &error);

    // Wakes a blocked accept and fails every later one. Thread-safe.
    void cancel();

    std::uint16_t port() const { return port_; }

private:
    ListeningSocket(int fd, int wakeFd, std::uint16_t port);

    int fd_;
    int wakeFd_;  // eventfd that `cancel` signals
    std::uint16_t port_;
};
