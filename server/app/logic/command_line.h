#pragma once
// The server program's command line:
//   --port N               listen on port N for this run (the stored port is
//                          kept); 0 picks a free port
//   --admin-password TEXT  the administrator's password on the first run
// The environment variable QUILLO_ADMIN_PASSWORD gives the password too; the
// option wins. The default is the long-standing first password. A password
// with small letters is refused: the client's password box types capitals.
#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    std::optional<int> port;
    std::string adminPassword;
};

struct ParsedOptions {
    ServerOptions options;
    std::string error;  // empty when the command line was understood
};

// `arguments` without the program name; `environmentPassword` is the value
// of QUILLO_ADMIN_PASSWORD, null when it is not set.
ParsedOptions parseServerOptions(const std::vector<std::string> &arguments, const char *environmentPassword);

// One line per option, for --help and after a mistake.
std::string serverOptionsUsage();
