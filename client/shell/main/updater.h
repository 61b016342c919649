#pragma once
// The updater ZelboUpdate.exe in the working folder, started when the server
// speaks another protocol version. Only a regular executable file is run,
// without a shell, from the working folder.
#include <filesystem>

constexpr const char *updaterFileName = "ZelboUpdate.exe";

// False when there is no such program or it could not be started.
bool startUpdater(const std::filesystem::path &workingFolder);
