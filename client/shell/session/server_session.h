#pragma once
// The client's one connection to the server with what it takes to log in
// again: the server address, the login id, the password and the computer
// identity. The password is held here, in memory only, and follows a
// password change so that a reconnect after the change still logs in.
#include "common/protocol/tcp_socket.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>

struct LoginCredentials {
    std::string id;
    std::string password;
    std::int32_t computerId = 0;
};

enum class LoginStatus {
    accepted,
    cannotConnect,    // connect, send or receive failed, or a malformed reply
    refused,          // Refused: wrong id or password, wrong computer, no login right
    versionMismatch,  // the server speaks another protocol version
};

struct LoginResult {
    LoginStatus status = LoginStatus::cannotConnect;
    std::int32_t employeeOid = 0;  // when accepted
    std::string companyName;       // when accepted and read
};

class ServerSession {
public:
    explicit ServerSession(ConnectOptions connectOptions = {});
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    WWWconnection &connection() { return connection_; }
    bool isConnected() const { return connection_.isConnected(); }
    const std::string &serverAddress() const { return address_; }
    const LoginCredentials &credentials() const { return credentials_; }

    // Connects to "<ip>:<port>" and logs in; the address and credentials are
    // kept for the reconnect. Unless accepted the socket is closed again.
    // A text with no Big5 form throws UnsendableText before anything is
    // connected. The company name is read after the employee's wire form.
    LoginResult login(const std::string &address, const LoginCredentials &credentials);
    // Logs the old session out when still connected, then logs in again with
    // the kept address and credentials.
    LoginResult reconnect();
    // The bare Logout code when connected, then the socket is closed.
    void logout();

    // The logged-in employee changed their password on the server.
    void passwordChanged(std::string newPassword) { credentials_.password = std::move(newPassword); }

private:
    LoginResult connectAndLogin();

    WWWconnection connection_;
    ConnectOptions connectOptions_;
    std::string address_;
    LoginCredentials credentials_;
};
