/*
 * Lists this machine's usable IPv4 addresses from the interface table and joins them into one line
 * for the operator.
 */
#include "server/app/logic/local_addresses.h"

#include <algorithm>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

std::vector<std::string> localIpv4Addresses() {
    std::vector<std::string> addresses;
    ifaddrs *interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return addresses;
    for (const ifaddrs *entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        // Interfaces that are down or flagged loopback are skipped; text starting with 127. is
        // dropped below as well.
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) continue;
        if (std::string_view(text).starts_with("127.")) continue;
        // An address that appears on several interface entries is listed once, at its first place.
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
    }
    freeifaddrs(interfaces);
    return addresses;
}

std::string getLocalAddresses() {
    std::string joined;
    for (const std::string &address : localIpv4Addresses()) {
        // Two addresses A and B become "A OR B".
        if (!joined.empty()) joined += " OR ";
        joined += address;
    }
    return joined;
}
