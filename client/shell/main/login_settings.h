#pragma once
// Where the login dialogs find their files, and the first-start password.
// Tests point them at a temporary folder and a machine id of their own.
#include "common/protocol/net_address.h"

#include <filesystem>
#include <optional>
#include <string>

struct LoginSettings {
    std::filesystem::path workingFolder;  // clientLogin.cfg and client_help/
    std::filesystem::path machineIdFile = "/etc/machine-id";
    std::string firstPassword;  // offered while clientLogin.cfg does not exist
    // Given on the command line: replaces the address of clientLogin.cfg
    // (and its domain name) in the dialog.
    std::optional<NetAddress> server;
};
