/*
 * Splits "<host>:<port>" into a host string and a 16-bit port, and tells whether a host stands for
 * every local interface.
 */
#include "common/protocol/net_address.h"

#include <algorithm>
#include <cctype>

std::optional<NetAddress> parseNetAddress(std::string_view text) {
    const auto colon = text.find(':');
    // The colon's index is the host length, so the host may be 0 to 255 characters, including
    // empty.
    if (colon == std::string_view::npos || colon >= 256) return std::nullopt;
    const std::string_view portText = text.substr(colon + 1);
    // Five digits at most keep the uint32 sum small; "99999" passes here and is then rejected
    // above 65535.
    if (portText.empty() || portText.size() > 5) return std::nullopt;
    std::uint32_t port = 0;
    for (char c : portText) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (port > 65535) return std::nullopt;
    return NetAddress{std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port)};
}

bool meansEveryInterface(std::string_view host) {
    constexpr std::string_view localhost = "localhost";
    return host.empty() ||
           std::ranges::equal(host, localhost, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}
