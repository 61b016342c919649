#include "common/protocol/transport.h"

#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/protocol_error.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char disconnectedText[] = "Server disconnected.";

TcpSocket &connectedSocket(WWWconnection &connection) {
    if (!connection.socket) throw ConnectionError("not connected");
    return *connection.socket;
}

// One limit for every transfer of one packet (its length, its pieces and
// their acknowledgements), so that a peer sending slowly piece after piece
// cannot stretch a reply beyond the time-out.
struct PacketDeadline {
    Timeout timeout;
    std::chrono::steady_clock::time_point at;

    explicit PacketDeadline(const WWWconnection &connection)
        : timeout(connection.transferTimeout), at(std::chrono::steady_clock::now() + timeout) {}
};

void readAll(WWWconnection &connection, void *buffer, std::uint32_t n, const PacketDeadline &deadline) {
    if (!connectedSocket(connection).readExact(buffer, n, deadline.timeout, deadline.at, connection.transferWait))
        throw ConnectionError("read failed");
}

void writeAll(WWWconnection &connection, const void *buffer, std::uint32_t n, const PacketDeadline &deadline) {
    if (!connectedSocket(connection).writeAll(buffer, n, deadline.timeout, deadline.at, connection.transferWait))
        throw ConnectionError("write failed");
}

// What a caller that reads the reply regardless finds after a failure.
void storeDisconnectedReply(WWWconnection &connection) {
    unsigned char status[4];
    storeLittleEndian(status, static_cast<std::uint32_t>(Refused));
    std::memcpy(connection.input.get(), status, sizeof status);
    std::memcpy(connection.input.get() + sizeof status, disconnectedText, sizeof disconnectedText);
    connection.inputPosition = 0;
    connection.inputLength = sizeof status + sizeof disconnectedText;
}

// Reads n bytes in acknowledged pieces above one piece; `area(done, piece)`
// says where the next piece goes.
template <class Area>
void readPieces(WWWconnection &connection, std::uint32_t n, const PacketDeadline &deadline, Area area) {
    if (n <= transferPieceSize) {
        readAll(connection, area(0, n), n, deadline);
        return;
    }
    const char acknowledgement = 1;
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t piece = std::min(transferPieceSize, n - done);
        readAll(connection, area(done, piece), piece, deadline);
        writeAll(connection, &acknowledgement, 1, deadline);
        done += piece;
    }
}

void writePieces(WWWconnection &connection, const void *buffer, std::uint32_t n, const PacketDeadline &deadline) {
    if (n <= transferPieceSize) {
        writeAll(connection, buffer, n, deadline);
        return;
    }
    const auto *bytes = static_cast<const char *>(buffer);
    char acknowledgement;
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t piece = std::min(transferPieceSize, n - done);
        writeAll(connection, bytes + done, piece, deadline);
        readAll(connection, &acknowledgement, 1, deadline);
        done += piece;
    }
}

// The body grows with what arrives, never ahead of it: a peer that only
// announces a large body makes the server allocate no more than it sent.
void readBody(WWWconnection &connection, std::uint32_t length, const PacketDeadline &deadline) {
    connection.inputPosition = 0;
    readPieces(connection, length, deadline, [&connection](std::uint32_t done, std::uint32_t piece) {
        return connection.extendInput(piece) + done;
    });
}

}  // namespace

void readRaw(WWWconnection &connection, void *buffer, std::uint32_t n) {
    auto *bytes = static_cast<char *>(buffer);
    readPieces(connection, n, PacketDeadline(connection), [bytes](std::uint32_t done, std::uint32_t) { return bytes + done; });
}

void writeRaw(WWWconnection &connection, const void *buffer, std::uint32_t n) {
    writePieces(connection, buffer, n, PacketDeadline(connection));
}

void writeString(WWWconnection &connection, const std::string &text) {
    writeRaw(connection, text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
}

bool receivePacket(WWWconnection &connection) {
    try {
        const PacketDeadline deadline(connection);
        unsigned char prefix[4];
        readAll(connection, prefix, sizeof prefix, deadline);
        const auto length = loadLittleEndian<std::uint32_t>(prefix);
        if (length > connection.acceptedBodyLength()) throw MalformedMessage("body too long");
        connection.inputLength = 0;
        readBody(connection, length, deadline);
        connection.inputLength = length;
        connection.inputPosition = 0;
        return true;
    } catch (const std::exception &) {
        connection.broken = true;
        storeDisconnectedReply(connection);
        return false;
    }
}

namespace {

// The head (length prefix, or command code and length) and a body of at
// most one piece go out in one write: one system call and one segment
// instead of two or three, which the peer would wake up for one by one.
// Larger bodies go as before: the head, then the body in acknowledged pieces.
void writeFramed(WWWconnection &connection, const unsigned char *head, std::uint32_t headSize) {
    const PacketDeadline deadline(connection);
    const std::uint32_t length = connection.outputUsed;
    if (length > transferPieceSize) {
        writePieces(connection, head, headSize, deadline);
        writePieces(connection, connection.output.get(), length, deadline);
        return;
    }
    thread_local std::vector<char> frame;
    frame.resize(headSize + static_cast<std::size_t>(length));
    std::memcpy(frame.data(), head, headSize);
    std::memcpy(frame.data() + headSize, connection.output.get(), length);
    writeAll(connection, frame.data(), static_cast<std::uint32_t>(frame.size()), deadline);
}

}  // namespace

bool flushPacket(WWWconnection &connection) {
    if (connection.outputUsed == 0) return true;
    try {
        unsigned char prefix[4];
        storeLittleEndian(prefix, connection.outputUsed);
        writeFramed(connection, prefix, sizeof prefix);
    } catch (const ConnectionError &) {
        connection.broken = true;
        return false;
    }
    connection.outputUsed = 0;
    return true;
}

bool sendRequest(WWWconnection &connection, std::int32_t code) {
    // After a failed transfer the next bytes on the socket may be the late
    // reply of an earlier request; only a reconnection brings back step.
    if (connection.broken) return false;
    try {
        unsigned char head[8];
        storeLittleEndian(head, static_cast<std::uint32_t>(code));
        if (connection.outputUsed == 0) {
            writeRaw(connection, head, 4);
            return true;
        }
        storeLittleEndian(head + 4, connection.outputUsed);
        writeFramed(connection, head, sizeof head);
    } catch (const ConnectionError &) {
        connection.broken = true;
        return false;
    }
    connection.outputUsed = 0;
    return true;
}

const std::string &peerAddress(const WWWconnection &connection) { return connection.peer; }
