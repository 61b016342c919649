/*
 * Holds the one connection together with the address and credentials that connectAndLogin reuses.
 * This lets login and reconnect share one path: build the Login request, connect with the wait,
 * exchange, then read the status.
 */
#include "client/shell/session/server_session.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "common/protocol/protocol_codes.h"
#include "common/records/master_records.h"
#include "common/wire/employee_forms.h"

ServerSession::ServerSession(ConnectOptions connectOptions) : connectOptions_(connectOptions) {}

LoginResult ServerSession::login(const std::string &address, const LoginCredentials &credentials) {
    address_ = address;
    credentials_ = credentials;
    return connectAndLogin();
}

LoginResult ServerSession::reconnect() {
    logout();
    return connectAndLogin();
}

void ServerSession::logout() {
    if (connection_.isConnected()) sendWithoutReply(connection_, ClientRequest(Logout));
    dropConnection(connection_);
}

LoginResult ServerSession::connectAndLogin() {
    ClientRequest request(Login);
    // The request is built before connecting, so a failure while putting its fields leaves no
    // socket open.
    request.putInt32(protocolVersion)
        .putInt32(credentials_.computerId)
        .putText(credentials_.id, "登入編號")
        .putText(credentials_.password, "登入密碼");

    LoginResult result;
    std::string error;
    if (!connectWithWait(connection_, address_, connectOptions_, error)) {
        dropConnection(connection_);
        return result;
    }
    try {
        ServerReply reply = exchange(connection_, request);
        const std::int32_t status = reply.getInt32();
        if (status == VersionMismatch || status == Refused) {
            reply.finish();
            dropConnection(connection_);
            result.status = status == VersionMismatch ? LoginStatus::versionMismatch : LoginStatus::refused;
            return result;
        }
        // Past the two failures, the status is the employee's oid. The employee record must still
        // be read and discarded to reach the company name.
        Employee unused;
        reply.getRecord(unpackEmployee, unused);
        result.companyName = reply.getText();
        reply.finish();
        result.status = LoginStatus::accepted;
        result.employeeOid = status;
    } catch (const ConnectionLost &) {
        // ConnectionLost has already closed the socket. Resetting the result gives status
        // cannotConnect with no oid or name.
        result = {};
    }
    return result;
}
