/*
 * Opens a loopback connection with a 10-second transfer timeout and sends a Login. A negative
 * reply status counts as refused; an accepted reply carries the employee's oid.
 */
#include "tests/serverapp/support/admin_client.h"

#include "tests/server_support/test_server.h"

std::unique_ptr<WWWconnection> loginToServer(std::uint16_t port, const std::string &id,
                                             const std::string &password) {
    auto client = std::make_unique<WWWconnection>();
    client->transferTimeout = std::chrono::seconds(10);
    std::string error;
    if (!client->connectToServer("127.0.0.1:" + std::to_string(port), ConnectOptions{1, Timeout(0)}, error))
        return nullptr;
    if (sendLogin(*client, id, password).status < 0) return nullptr;
    return client;
}
