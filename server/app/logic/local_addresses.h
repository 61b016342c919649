#pragma once
// The addresses clients on other machines can use to reach this server.
#include <string>
#include <vector>

// Every IPv4 address of this machine's network interfaces that are up,
// loopback excluded, in dotted form, each once, in interface order.
std::vector<std::string> localIpv4Addresses();

// The addresses joined by " OR "; empty when there are none.
std::string getLocalAddresses();
