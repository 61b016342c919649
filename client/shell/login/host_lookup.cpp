/*
 * Resolves a host name with getaddrinfo and returns its first IPv4 result as dotted text.
 */
#include "client/shell/login/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

std::optional<std::string> lookUpIPv4(const std::string &hostName) {
    addrinfo hints{};
    // The lookup asks for IPv4 only and for one socket type, so each address is not listed once
    // per protocol.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    // The text is taken out before freeaddrinfo releases the list that ai_addr points into.
    const bool converted = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    if (!converted) return std::nullopt;
    return std::string(text);
}
