#include "common/protocol/transport.h"

#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/protocol_error.h"

#include <cstring>

namespace {

constexpr char disconnectedText[] = "Server disconnected.";

TcpSocket &connectedSocket(WWWconnection &connection) {
    if (!connection.socket) throw ConnectionError("not connected");
    return *connection.socket;
}

void readAll(WWWconnection &connection, void *buffer, std::uint32_t n) {
    if (!connectedSocket(connection).readExact(buffer, n, connection.transferTimeout))
        throw ConnectionError("read failed");
}

void writeAll(WWWconnection &connection, const void *buffer, std::uint32_t n) {
    if (!connectedSocket(connection).writeAll(buffer, n, connection.transferTimeout))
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

}  // namespace

void readRaw(WWWconnection &connection, void *buffer, std::uint32_t n) {
    if (n <= transferPieceSize) {
        readAll(connection, buffer, n);
        return;
    }
    auto *bytes = static_cast<char *>(buffer);
    const char acknowledgement = 1;
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t piece = std::min(transferPieceSize, n - done);
        readAll(connection, bytes + done, piece);
        writeAll(connection, &acknowledgement, 1);
        done += piece;
    }
}

void writeRaw(WWWconnection &connection, const void *buffer, std::uint32_t n) {
    if (n <= transferPieceSize) {
        writeAll(connection, buffer, n);
        return;
    }
    const auto *bytes = static_cast<const char *>(buffer);
    char acknowledgement;
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t piece = std::min(transferPieceSize, n - done);
        writeAll(connection, bytes + done, piece);
        readAll(connection, &acknowledgement, 1);
        done += piece;
    }
}

void writeString(WWWconnection &connection, const std::string &text) {
    writeRaw(connection, text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
}

bool receivePacket(WWWconnection &connection) {
    try {
        unsigned char prefix[4];
        readRaw(connection, prefix, sizeof prefix);
        const auto length = loadLittleEndian<std::uint32_t>(prefix);
        if (length > connection.acceptedBodyLength()) throw MalformedMessage("body too long");
        connection.inputPosition = 0;
        connection.inputLength = 0;
        connection.extendInput(length);
        readRaw(connection, connection.input.get(), length);
        connection.inputLength = length;
        connection.inputPosition = 0;
        return true;
    } catch (const std::exception &) {
        connection.broken = true;
        storeDisconnectedReply(connection);
        return false;
    }
}

bool flushPacket(WWWconnection &connection) {
    if (connection.outputUsed == 0) return true;
    try {
        const std::uint32_t length = connection.outputUsed;
        unsigned char prefix[4];
        storeLittleEndian(prefix, length);
        writeRaw(connection, prefix, sizeof prefix);
        writeRaw(connection, connection.output.get(), length);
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
        unsigned char bytes[4];
        storeLittleEndian(bytes, static_cast<std::uint32_t>(code));
        writeRaw(connection, bytes, sizeof bytes);
    } catch (const ConnectionError &) {
        connection.broken = true;
        return false;
    }
    return flushPacket(connection);
}

const std::string &peerAddress(const WWWconnection &connection) { return connection.peer; }
