#pragma once
// The server's domain name to the dotted IPv4 address the client connects to.
#include <optional>
#include <string>

// The first IPv4 address of the name; nothing when the lookup fails.
std::optional<std::string> lookUpIPv4(const std::string &hostName);
