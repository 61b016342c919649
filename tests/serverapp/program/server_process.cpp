/*
 * Runs the server program as a forked child whose standard output and error both go into one pipe.
 * The parent appends whatever it reads to `written`. waitForLine scans that text line by line from
 * `scanned`, so a line is returned at most once across calls. waitForExit reaps the child without
 * blocking and sets `exited`, which stops later signals and the destructor's kill. If the child is
 * still alive, the destructor kills and reaps it before closing the pipe.
 */
#include "tests/serverapp/program/server_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

ServerProcess::ServerProcess(const std::vector<std::string> &arguments, const std::vector<std::string> &environment) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // putenv keeps the pointer it is given, so each setting is copied to storage that lives on
        // into the exec.
        for (const std::string &setting : environment) ::putenv(::strdup(setting.c_str()));
        std::vector<char *> argv;
        std::string program = QUILLO_SERVER_PROGRAM;
        argv.push_back(program.data());
        // execv wants writable char pointers, so the arguments are copied first.
        std::vector<std::string> copies = arguments;
        for (std::string &argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    outputFd = pipeFds[0];
}

ServerProcess::~ServerProcess() {
    if (!exited && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (outputFd >= 0) ::close(outputFd);
}

ServerProcess::Read ServerProcess::readSome(std::chrono::milliseconds limit) {
    pollfd entry{outputFd, POLLIN, 0};
    // A timeout or a failing poll counts as nothing read yet. A read of 0 or less counts as the
    // end of output.
    if (::poll(&entry, 1, static_cast<int>(limit.count())) <= 0) return Read::nothingYet;
    char buffer[4096];
    const ssize_t n = ::read(outputFd, buffer, sizeof buffer);
    if (n <= 0) return Read::ended;
    written.append(buffer, static_cast<std::size_t>(n));
    return Read::some;
}

std::optional<std::string> ServerProcess::waitForLine(const std::string &prefix, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::size_t end;
        // A trailing line without its newline is left until the rest arrives.
        while ((end = written.find('\n', scanned)) != std::string::npos) {
            const std::string line = written.substr(scanned, end - scanned);
            scanned = end + 1;
            if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        if (readSome(std::chrono::milliseconds(100)) == Read::ended) return std::nullopt;
    }
}

void ServerProcess::signal(int signalNumber) {
    // Once the child has been reaped its pid may be reused, so no signal is sent.
    if (!exited) ::kill(pid, signalNumber);
}

std::optional<int> ServerProcess::waitForExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            exited = true;
            // Drains what the child wrote before it ended. This stops when a 100 ms poll finds
            // nothing or the pipe has ended.
            while (readSome(std::chrono::milliseconds(100)) == Read::some) {
            }
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        // Reading while waiting keeps the pipe from filling, which would block the child's writes.
        readSome(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}
