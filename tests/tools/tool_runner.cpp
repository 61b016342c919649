/*
 * Runs programs without a shell. toolAvailable scans PATH itself. runTool forks, points the
 * child's standard output at a pipe, execs, reads to end of file, then waits for the exit status.
 */
#include "tests/tools/tool_runner.h"

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

bool toolAvailable(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

ToolResult runTool(const std::vector<std::string> &arguments) {
    int pipeEnds[2];
    // A failed pipe or fork gives a default ToolResult: exit code -1 and empty output.
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return {};
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. 127 is the shell's not-found code, and _exit skips exit
        // handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // The parent must close its write end, or read() never sees end of file.
    close(pipeEnds[1]);
    ToolResult result;
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
