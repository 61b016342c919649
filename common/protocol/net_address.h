#pragma once
// "<host>:<port>" texts of the server address and the listening address.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct NetAddress {
    std::string host;
    std::uint16_t port = 0;
};

// Splits at the first ':'; the port must be a decimal number of 0-65535 and
// the host shorter than 256 characters. Nothing on a malformed text.
std::optional<NetAddress> parseNetAddress(std::string_view text);

// An empty host or "localhost" (any letter case) means every local interface.
bool meansEveryInterface(std::string_view host);
