#pragma once
// Sending a request and taking its reply on the client's one connection.
// Every failure of the transport closes the socket and throws ConnectionLost;
// the reconnect (connectToServer) brings the connection back.
#include "client/shell/session/client_request.h"
#include "client/shell/session/server_reply.h"
#include "common/protocol/www_connection.h"

// Sends the request and receives its reply, which the returned reader reads.
// The reply stays valid until the next request on the connection. Anything
// waiting in the socket before the request, and a reply whose status the
// request cannot have (reply_status.h), is a lost connection. While the reply
// is awaited the wait box of request_wait.h may open.
ServerReply exchange(WWWconnection &connection, const ClientRequest &request);

// Sends a request whose reply is its status alone (after a refusal the
// server may add a text, which is not read) and returns the status.
std::int32_t replyStatus(WWWconnection &connection, const ClientRequest &request);

// The status of a request whose refusal may carry the server's reason, and
// that reason (empty when none came).
struct StatusReply {
    std::int32_t status = 0;
    std::string refusal;  // UTF-8
};
StatusReply replyStatusAndReason(WWWconnection &connection, const ClientRequest &request);

// True while a request of this program waits for its reply. Timers (the
// staff message poll) skip their turn then: one request at a time on the
// connection, whatever a window does while it waits.
bool requestInProgress();

// Connects (again) to the server, waiting the way a request waits: after a
// moment the wait box opens, whose 取消 gives up the attempts, and no timer's
// request starts meanwhile. False with the reason in `error`.
bool connectWithWait(WWWconnection &connection, const std::string &address, const ConnectOptions &options,
                     std::string &error);

// Sends a request that has no reply (Logout). A failure closes the socket
// and is not an error: there is nothing more to say to the server.
void sendWithoutReply(WWWconnection &connection, const ClientRequest &request);

// Closes the socket and forgets any unsent bytes and the last reply.
void dropConnection(WWWconnection &connection);
