#pragma once
// One session's connection: the socket, the body last received and the body
// being built. Used by one thread at a time; only `interrupt` may be called
// from another thread.
#include "common/db/zelbo_buffer.h"
#include "common/protocol/save_mark.h"
#include "common/protocol/tcp_socket.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class WWWconnection {
public:
    static constexpr std::uint32_t initialCapacity = 4096;
    // Buffers larger than this go back to the system when a request ends, so
    // that one large body does not stay pinned by an idle pooled connection.
    static constexpr std::uint32_t keptCapacity = 256 * 1024;

    WWWconnection();
    ~WWWconnection();
    WWWconnection(const WWWconnection &) = delete;
    WWWconnection &operator=(const WWWconnection &) = delete;

    // The logged-in employee's oid; empty before login and after Logout.
    std::optional<std::int32_t> session;

    // Server side: the mark the session's next write carries (save_mark.h).
    std::optional<PendingSaveMark> nextWriteMark;

    // Texts of the session that must outlive a request buffer.
    zelboBuffer arena;

    std::unique_ptr<TcpSocket> socket;  // null when not connected

    std::unique_ptr<char[]> input;  // body of the last packet received
    std::uint32_t inputCapacity = initialCapacity;
    std::uint32_t inputPosition = 0;
    std::uint32_t inputLength = 0;

    std::unique_ptr<char[]> output;  // body being built
    std::uint32_t outputCapacity = initialCapacity;
    std::uint32_t outputUsed = 0;

    std::string peer;  // dotted IPv4 address of the client (server side)
    WWWconnection *next = nullptr;  // link of the server's connection pool

    // Limit of every read of a count (length, body, piece, acknowledgement).
    Timeout transferTimeout = std::chrono::seconds(180);
    // Client side: what a transfer does while it waits for the server (the
    // wait box); none on the server.
    TransferWait *transferWait = nullptr;
    // Largest body accepted from the peer; a larger length is refused
    // without allocating it. The server sets `loginBodyLimit` so that a
    // session that has not logged in cannot make it allocate much.
    std::uint32_t bodyLimit = 64u * 1024 * 1024;
    std::optional<std::uint32_t> loginBodyLimit;
    // Set when a transfer failed or a body was refused: the byte stream is
    // out of step and the session cannot go on.
    bool broken = false;

    // Start of every request on the server.
    void reset() {
        outputUsed = 0;
        inputPosition = 0;
    }

    // Drops `input` and `output` back to the initial size when they grew
    // beyond `keptCapacity`; their contents are gone. Server side, between
    // requests.
    void releaseLargeBuffers();

    // Reserves n more bytes of `output` and returns where they start.
    char *extendBuffer(std::uint32_t n);
    // Makes room for n more bytes of `input` at `inputPosition`, keeping the
    // bytes before it; advances `inputPosition` and returns `input`.
    char *extendInput(std::uint32_t n);

    // The largest body length the peer may announce right now.
    std::uint32_t acceptedBodyLength() const;

    // Client side: drops any socket and unsent bytes, then connects (asking
    // `transferWait`, when one is lent, whether to go on).
    bool connectToServer(const std::string &address, const ConnectOptions &options,
                         std::string &error);
    bool isConnected() const { return socket != nullptr; }

    // Takes a freshly accepted or connected socket (thread-safe against
    // `interrupt`).
    void attachSocket(std::unique_ptr<TcpSocket> accepted);
    // Closes the socket (thread-safe against `interrupt`).
    void closeSocket();
    // From another thread: fails the session's pending and later transfers.
    void interrupt();

private:
    std::mutex socketGuard_;
};
