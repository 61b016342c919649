#pragma once
// A loopback client of a server under test, logged in as ADMIN.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <memory>
#include <string>

// Connects to 127.0.0.1:<port> and logs in; null when the connection or the
// login fails.
std::unique_ptr<WWWconnection> loginToServer(std::uint16_t port, const std::string &id,
                                             const std::string &password);
