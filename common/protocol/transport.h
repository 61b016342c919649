#pragma once
// Framing on the socket: raw transfers (in acknowledged pieces above 65536
// bytes), framed packets and requests.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>

constexpr std::uint32_t transferPieceSize = 65536;

// Exactly n bytes; throws ConnectionError when they cannot be moved.
void readRaw(WWWconnection &connection, void *buffer, std::uint32_t n);
void writeRaw(WWWconnection &connection, const void *buffer, std::uint32_t n);
// The text and its NUL straight to the socket (the raw download streams).
void writeString(WWWconnection &connection, const std::string &text);

// Reads one framed packet into `input`. On failure `input` holds a
// ready-made reply (Refused, "Server disconnected.") and `broken` is set.
bool receivePacket(WWWconnection &connection);
// Sends `output` as one framed packet; nothing at all when it is empty.
// False (and `output` kept) when the write fails.
bool flushPacket(WWWconnection &connection);
// Client side: the code, then the body built so far. Never throws. False
// without sending anything once a transfer of this connection has failed,
// until it is connected again.
bool sendRequest(WWWconnection &connection, std::int32_t code);

const std::string &peerAddress(const WWWconnection &connection);
