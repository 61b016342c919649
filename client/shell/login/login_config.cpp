/*
 * Reads and writes the three-line login file and parses its port. Each line is read whole, with a
 * trailing CR removed. A third line that is not a valid port falls back to the default port and
 * sets badPort. Writing goes through a temporary file that is then renamed over the target.
 */
#include "client/shell/login/login_config.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace {

std::string readLine(std::istream &in) {
    std::string line;
    std::getline(in, line);
    // A file saved with CRLF line ends reads the same as one saved with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Blanks and tabs are cut from both ends, so "  8001\t" becomes "8001". Text made only of
    // blanks gives an empty view.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<int> parsePort(std::string_view text) {
    const std::string_view digits = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // All of the trimmed text must be digits. "80x" stops early and "" fails, so both give
    // nothing. A leading '-' parses but then fails the range check below.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value < 1 || value > 65535) return std::nullopt;
    return value;
}

LoginConfigFile readLoginConfig(const std::filesystem::path &file) {
    LoginConfigFile result;
    std::ifstream in(file, std::ios::binary);
    // A missing or unopenable file leaves config empty, and the login dialog treats that as a
    // first start.
    if (!in) return result;
    LoginConfig config;
    config.serverIp = readLine(in);
    config.domainName = readLine(in);
    const std::optional<int> port = parsePort(readLine(in));
    // A file with fewer than three lines reads empty lines, so its port counts as bad and 8001 is
    // used.
    result.badPort = !port;
    config.serverPort = port.value_or(defaultServerPort);
    result.config = config;
    return result;
}

bool writeLoginConfig(const std::filesystem::path &file, const LoginConfig &config) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << config.serverIp << '\n' << config.domainName << '\n' << config.serverPort << '\n';
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    // When the rename fails, the old file stays as it was and the temporary file is removed.
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}
