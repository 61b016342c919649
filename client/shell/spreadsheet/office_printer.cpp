#include "client/shell/spreadsheet/office_printer.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

std::optional<std::string> findOfficeProgram()
{
    const char *path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    for (const char *program : {"soffice", "libreoffice"}) {
        std::string folders = path;
        std::size_t start = 0;
        while (start <= folders.size()) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            start = end + 1;
            if (folder.empty())
                continue;
            const std::string candidate = (std::filesystem::path(folder) / program).string();
            if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

bool printWithOffice(const std::string &program, const std::string &file, std::string &error)
{
    std::vector<std::string> arguments{program, "--headless", "-p", file};
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = "無法啟動 LibreOffice, 無法列印.";
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "LibreOffice 列印失敗.";
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "LibreOffice 列印失敗.";
        return false;
    }
    return true;
}
