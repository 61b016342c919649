/*
 * Runs the server executable as a child process for end-to-end tests and learns which port it
 * chose. The process gets the offscreen Qt platform and the administrator password through its
 * environment, and its standard output and error are merged into one stream. The constructor polls
 * that stream for a "Port: N" line. log() collects everything printed so far, stop() sends SIGTERM
 * and waits for the exit, and the destructor kills the process if it is still running.
 */
#include "tests/end_to_end/server_program.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <stdexcept>

ServerProgram::ServerProgram(const std::filesystem::path &program, const std::filesystem::path &folder,
                             const std::string &adminPassword) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Headless: no window, the log on standard output.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QUILLO_ADMIN_PASSWORD", QString::fromStdString(adminPassword));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(QString::fromStdString(folder.string()));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 is passed instead of a fixed number; the real port is read back from the "Port: N"
    // line below.
    process_.start(QString::fromStdString(program.string()), {"--port", "0"});
    if (!process_.waitForStarted(30000)) throw std::runtime_error("QuilloServer did not start");

    // MultilineOption makes ^ and $ match at every line break, so the port line is found anywhere
    // in the growing log.
    const QRegularExpression portLine("^Port: (\\d+)$", QRegularExpression::MultilineOption);
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const QRegularExpressionMatch match = portLine.match(log());
        if (match.hasMatch()) {
            port_ = static_cast<std::uint16_t>(match.captured(1).toUInt());
            return;
        }
        // If the process exits without printing its port, the loop stops at once instead of
        // waiting out the deadline.
        if (process_.state() == QProcess::NotRunning) break;
        process_.waitForReadyRead(200);
    }
    throw std::runtime_error("QuilloServer did not say its port:\n" + log().toStdString());
}

ServerProgram::~ServerProgram() {
    if (process_.state() != QProcess::NotRunning) {
        stop();
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QString ServerProgram::log() {
    // readAll returns only bytes not read before, so they are appended to output_; each call
    // returns the whole history.
    output_ += QString::fromUtf8(process_.readAll());
    return output_;
}

int ServerProgram::stop() {
    process_.terminate();
    if (!process_.waitForFinished(60000)) return -1;
    log();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
