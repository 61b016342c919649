/*
 * Turns the server's arguments and the password environment value into options or one error
 * message. Later options replace earlier ones, and the password is checked only after every
 * argument has been read.
 */
#include "server/app/logic/command_line.h"

#include "common/records/login_limits.h"
#include "server/setup/first_run_records.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace {

std::optional<int> portNumber(const std::string &text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, so "80x", " 80" and "+80" are all refused because they leave
    // characters unread or fail outright.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > 65535) return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions parseServerOptions(const std::vector<std::string> &arguments, const char *environmentPassword) {
    ParsedOptions parsed;
    // The environment value is only the starting password, so --admin-password wins over it; a
    // variable that is set but empty stays empty and is refused below.
    parsed.options.adminPassword = environmentPassword ? environmentPassword : defaultAdminPassword;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--port") {
            // The value is consumed only when one follows, so --port as the last argument gives
            // the error.
            const auto port = hasValue ? portNumber(arguments[++i]) : std::nullopt;
            if (!port) {
                parsed.error = "--port needs a number from 0 to 65535";
                return parsed;
            }
            parsed.options.port = port;
        } else if (argument == "--admin-password") {
            // An empty text after the option is refused here, before it is taken.
            if (!hasValue || arguments[i + 1].empty()) {
                parsed.error = "--admin-password needs a text";
                return parsed;
            }
            parsed.options.adminPassword = arguments[++i];
        } else {
            parsed.error = "unknown option " + argument;
            return parsed;
        }
    }
    const std::string &password = parsed.options.adminPassword;
    if (password.empty()) parsed.error = "QUILLO_ADMIN_PASSWORD is empty";
    else if (!passwordFits(password))
        parsed.error = "the administrator's password may have at most " + std::to_string(maxPasswordLength) +
                       " characters";
    // The client's password box types capitals only.
    if (std::any_of(password.begin(), password.end(), [](unsigned char c) { return std::islower(c); }))
        parsed.error = "the administrator's password must not hold small letters (the login box types capitals)";
    return parsed;
}

std::string serverOptionsUsage() {
    return "Usage: QuilloServer [--port N] [--admin-password TEXT]\n"
           "  --port N               listen on port N for this run only (0: any free port)\n"
           "  --admin-password TEXT  first-run password of ADMIN (default KTRVO, capitals only); other users\n"
           "                         can see options, so QUILLO_ADMIN_PASSWORD is the safer way\n";
}
