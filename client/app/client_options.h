#pragma once
// The client program's command line:
//   --server HOST:PORT   the server to log in to, in place of the address of
//                        clientLogin.cfg (which the login then rewrites)
// The environment variable QUILLO_ADMIN_PASSWORD is the password the login
// dialog offers while clientLogin.cfg does not exist (default: the server's
// first administrator password).
#include "common/protocol/net_address.h"

#include <optional>
#include <string>
#include <vector>

struct ClientOptions {
    std::optional<NetAddress> server;
    std::string error;  // empty when the command line was understood
};

ClientOptions parseClientOptions(const std::vector<std::string> &arguments);
std::string clientOptionsUsage();
