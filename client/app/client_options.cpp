/*
 * Parses the client's arguments, accepting only repeated "--server HOST:PORT" pairs; the first
 * problem stops parsing with an error.
 */
#include "client/app/client_options.h"

ClientOptions parseClientOptions(const std::vector<std::string> &arguments) {
    ClientOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--server") {
            parsed.error = "unknown option " + arguments[i];
            return parsed;
        }
        // ++i consumes the value; a trailing --server gets nullopt and the error. When --server
        // repeats, the last one wins.
        const std::optional<NetAddress> address =
            i + 1 < arguments.size() ? parseNetAddress(arguments[++i]) : std::nullopt;
        // An empty host or port 0 is refused even when parseNetAddress succeeds.
        if (!address || address->host.empty() || address->port == 0) {
            parsed.error = "--server needs HOST:PORT with a port from 1 to 65535";
            return parsed;
        }
        parsed.server = address;
    }
    return parsed;
}

std::string clientOptionsUsage() {
    return "Usage: QuilloClient [--server HOST:PORT]\n"
           "  --server HOST:PORT  log in to this server instead of the one in clientLogin.cfg\n"
           "Run it from its working folder (clientLogin.cfg, client_help/, ZelboUpdate.exe).\n";
}
