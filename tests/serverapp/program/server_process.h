#pragma once
// The real QuilloServer program run as a child process in the current
// folder, without a display, its standard output and error read back.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class ServerProcess {
public:
    // `environment` holds extra NAME=value settings for the program.
    explicit ServerProcess(const std::vector<std::string> &arguments,
                           const std::vector<std::string> &environment = {});
    // Kills the program if it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Reads the output until a line starts with `prefix`; the rest of that
    // line, or nothing when the program ended or the time ran out.
    std::optional<std::string> waitForLine(const std::string &prefix,
                                           std::chrono::seconds limit = std::chrono::seconds(60));
    void signal(int signalNumber);
    // The exit code, or nothing when it did not end in time or was killed.
    std::optional<int> waitForExit(std::chrono::seconds limit = std::chrono::seconds(60));
    // Everything the program wrote so far.
    const std::string &output() const { return written; }

private:
    enum class Read { some, nothingYet, ended };
    Read readSome(std::chrono::milliseconds limit);

    pid_t pid = -1;
    int outputFd = -1;
    std::string written;
    std::size_t scanned = 0;
    bool exited = false;
};
