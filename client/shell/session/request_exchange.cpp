#include "client/shell/session/request_exchange.h"

#include "client/shell/session/session_errors.h"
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
    connection.outputUsed = 0;
    if (request.bodyLength() > 0)
        std::memcpy(connection.extendBuffer(request.bodyLength()), request.body(), request.bodyLength());
    return sendRequest(connection, request.code());
}

}  // namespace

bool requestInProgress() { return requestsRunning > 0; }

ServerReply exchange(WWWconnection &connection, const ClientRequest &request) {
    const RequestRunning running;
    if (!send(connection, request)) {
        dropConnection(connection);
        throw ConnectionLost("send failed");
    }
    if (!receivePacket(connection)) {
        dropConnection(connection);
        throw ConnectionLost("receive failed");
    }
    return ServerReply(connection);
}

void sendWithoutReply(WWWconnection &connection, const ClientRequest &request) {
    if (!send(connection, request)) dropConnection(connection);
}

void dropConnection(WWWconnection &connection) {
    connection.closeSocket();
    connection.outputUsed = 0;
}
