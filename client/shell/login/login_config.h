#pragma once
// clientLogin.cfg in the working folder: three lines, the server's IPv4
// address, its domain name (empty when none is used) and its TCP port.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

constexpr int defaultServerPort = 8001;

struct LoginConfig {
    std::string serverIp = "127.0.0.1";
    std::string domainName;
    int serverPort = defaultServerPort;

    bool operator==(const LoginConfig &) const = default;
};

struct LoginConfigFile {
    std::optional<LoginConfig> config;  // nothing when the file is missing or unreadable
    bool badPort = false;               // line 3 was no port: the default was taken
};

// Lines are read whole; a CR before the line break is dropped.
LoginConfigFile readLoginConfig(const std::filesystem::path &file);
// Writes a temporary file beside it and renames it into place, so a failed
// write never leaves half a file. False when it could not be written.
bool writeLoginConfig(const std::filesystem::path &file, const LoginConfig &config);

// A decimal port of 1 to 65535, blanks around it allowed; nothing otherwise.
std::optional<int> parsePort(std::string_view text);
