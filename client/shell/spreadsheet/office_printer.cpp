/*
 * Finds LibreOffice on PATH and runs it headless to print or convert a file. runOffice spawns the
 * program by its path with posix_spawn, passing on the current environment, waits for it, and
 * reports one of three outcomes that the public calls turn into an error text. convertWithOffice
 * also requires the expected output file to exist before it reports success.
 */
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
        // Using <= lets a trailing colon yield a last empty piece: "/usr/bin::/opt" gives
        // "/usr/bin", "", "/opt", and empty pieces are skipped.
        while (start <= folders.size()) {
            // find returns npos for the last folder; min clamps it to the string's end.
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            start = end + 1;
            if (folder.empty())
                continue;
            const std::string candidate = (std::filesystem::path(folder) / program).string();
            // A candidate must be executable and not a folder; the first folder in PATH order
            // wins, and "soffice" is searched in every folder before "libreoffice".
            if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

namespace {

enum class OfficeRun { notStarted, failed, done };

OfficeRun runOffice(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn does not search PATH, so argv[0] must be a full path such as one from
    // findOfficeProgram.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return OfficeRun::notStarted;
    int status = 0;
    // waitpid is retried on EINTR; any other failure counts as a failed run.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return OfficeRun::failed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OfficeRun::done : OfficeRun::failed;
}

} // namespace

bool printWithOffice(const std::string &program, const std::string &file, std::string &error)
{
    const OfficeRun run = runOffice({program, "--headless", "-p", file});
    if (run == OfficeRun::done)
        return true;
    error = run == OfficeRun::notStarted ? "無法啟動 LibreOffice, 無法列印." : "LibreOffice 列印失敗.";
    return false;
}

std::optional<std::string> convertWithOffice(const std::string &program, const std::string &file,
                                             const std::string &extension, const std::string &folder,
                                             std::string &error)
{
    namespace fs = std::filesystem;
    // The name LibreOffice gives its output: "/in/report.xls" with "pdf" and folder "/tmp/x" gives
    // "/tmp/x/report.pdf".
    const fs::path converted = fs::path(folder) / (fs::path(file).stem().string() + "." + extension);
    // LibreOffice exits with 0 also when it could not read the file.
    std::error_code ignored;
    const OfficeRun run = runOffice({program, "--headless", "--convert-to", extension, "--outdir", folder, file});
    if (run == OfficeRun::done && fs::is_regular_file(converted, ignored))
        return converted.string();
    error = run == OfficeRun::notStarted ? "無法啟動 LibreOffice." : "LibreOffice 無法轉換 " + fs::path(file).filename().string() + ".";
    return std::nullopt;
}
