/*
 * Runs requests one at a time on a WWWconnection. exchange sends any armed save mark, rejects
 * stray input, sends and receives inside a RequestWaiting, then checks the opening status before
 * it returns a ServerReply. A file-wide counter, raised by RequestRunning, makes a request started
 * during another's wait throw. Every transport failure closes the socket before ConnectionLost is
 * thrown.
 */
#include "client/shell/session/request_exchange.h"

#include "client/shell/session/reply_status.h"
#include "client/shell/session/save_marks.h"
#include "client/shell/session/request_wait.h"
#include "client/shell/session/session_errors.h"
#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"

#include <cstring>

namespace {

int requestsRunning = 0;

class RequestRunning {
public:
    RequestRunning() { ++requestsRunning; }
    ~RequestRunning() { --requestsRunning; }
    RequestRunning(const RequestRunning &) = delete;
    RequestRunning &operator=(const RequestRunning &) = delete;
};

// Puts the request's body where sendRequest takes it from and sends it.
bool send(WWWconnection &connection, const ClientRequest &request) {
    if (!connection.isConnected()) return false;
    // Clears the output buffer so that nothing of an earlier request goes out ahead of this body;
    // an empty body sends the code alone.
    connection.outputUsed = 0;
    if (request.bodyLength() > 0)
        std::memcpy(connection.extendBuffer(request.bodyLength()), request.body(), request.bodyLength());
    return sendRequest(connection, request.code());
}

// `request` tells the catcher whether the server may have acted on the request.
[[noreturn]] void lose(WWWconnection &connection, const char *what, ConnectionLost::Request request) {
    dropConnection(connection);
    throw ConnectionLost(what, request);
}

}  // namespace

bool requestInProgress() { return requestsRunning > 0; }

ServerReply exchange(WWWconnection &connection, const ClientRequest &request) {
    // Only while a request waits can the event loop start another one (a
    // timer): it must not touch the socket the first one is reading.
    if (requestInProgress()) throw ConnectionLost("another request is waiting for its reply");
    // The mark goes out before `running` exists because sendArmedMark makes its own exchange,
    // which the guard would otherwise refuse as nested.
    sendArmedMark(connection, request.code());
    const RequestRunning running;
    // Bytes before the request are a reply nobody asked for: whatever came
    // next would be read out of step.
    if (connection.isConnected() && connection.socket->hasPendingInput())
        lose(connection, "unsolicited bytes from the server", ConnectionLost::notSent);
    {
        // The wait spans only the send and the receive, so any wait box is closed before the reply
        // is checked.
        const RequestWaiting waiting(connection, request.code() == Login ? WaitFor::login : WaitFor::reply);
        if (!send(connection, request)) lose(connection, "send failed", ConnectionLost::notSent);
        if (!receivePacket(connection)) lose(connection, "receive failed", ConnectionLost::sent);
    }
    bool refusal = false;
    if (replyOpensWithStatus(request.code())) {
        // The status is read from the start of the buffer without moving inputPosition, so the
        // caller's first getInt32 still returns it.
        if (connection.inputLength < 4) lose(connection, "reply without its status", ConnectionLost::sent);
        const auto *opening = reinterpret_cast<const unsigned char *>(connection.input.get());
        const auto status = static_cast<std::int32_t>(loadLittleEndian<std::uint32_t>(opening));
        if (!statusFitsRequest(request.code(), request.table(), status))
            lose(connection, "reply status does not fit the request", ConnectionLost::sent);
        // A Refused status lets finish tolerate a reason text that the caller leaves unread.
        refusal = status == Refused;
    }
    return ServerReply(connection, refusal);
}

std::int32_t replyStatus(WWWconnection &connection, const ClientRequest &request) {
    ServerReply reply = exchange(connection, request);
    const std::int32_t status = reply.getInt32();
    reply.finish();
    return status;
}

StatusReply replyStatusAndReason(WWWconnection &connection, const ClientRequest &request) {
    ServerReply reply = exchange(connection, request);
    StatusReply result{reply.getInt32(), {}};
    if (result.status == Refused && !reply.atEnd()) result.refusal = reply.getText();
    reply.finish();
    return result;
}

bool connectWithWait(WWWconnection &connection, const std::string &address, const ConnectOptions &options,
                     std::string &error) {
    // Inside another request's wait no box of its own: connect as it is.
    if (requestInProgress()) return connection.connectToServer(address, options, error);
    const RequestRunning running;
    const RequestWaiting waiting(connection);
    return connection.connectToServer(address, options, error);
}

void sendWithoutReply(WWWconnection &connection, const ClientRequest &request) {
    if (!send(connection, request)) dropConnection(connection);
}

void dropConnection(WWWconnection &connection) {
    // With the counters reset, nothing of the lost reply can be read as the next one.
    connection.closeSocket();
    connection.outputUsed = 0;
    connection.inputPosition = 0;
    connection.inputLength = 0;
}
