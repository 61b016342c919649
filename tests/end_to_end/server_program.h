#pragma once
// The real QuilloServer program as a child process: started headless in a
// working folder of its own on a free loopback-reachable port, stopped with
// SIGTERM as an operator's Ctrl+C would.
#include <QProcess>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

class ServerProgram {
public:
    // Starts `program` in `folder` with the first administrator password
    // `adminPassword`; throws when it does not say its port in time.
    ServerProgram(const std::filesystem::path &program, const std::filesystem::path &folder,
                  const std::string &adminPassword);
    ~ServerProgram();
    ServerProgram(const ServerProgram &) = delete;
    ServerProgram &operator=(const ServerProgram &) = delete;

    std::uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Everything the server wrote to its log so far.
    QString log();
    // SIGTERM, then waits for the exit; the exit code (-1 when it crashed).
    int stop();

private:
    QProcess process_;
    QString output_;
    std::uint16_t port_ = 0;
};
