/*
 * Runs the external reader program in its working folder and waits for it inside a local event
 * loop. The loop quits when the process finishes or fails to start. cancel() sets a flag and kills
 * the process, which ends that wait.
 */
#include "client/documents/items/reader_program.h"

#include <QEventLoop>
#include <QFileInfo>

ReaderProgram::ReaderProgram(std::filesystem::path workingFolder, QObject *parent)
    : QObject(parent), folder(std::move(workingFolder)) {}

ReaderProgram::~ReaderProgram() {
    // A running process is killed before its QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
}

std::filesystem::path ReaderProgram::programFile() const { return folder / "IR_Read.exe"; }

std::filesystem::path ReaderProgram::dataFile() const { return folder / "data.txt"; }

bool ReaderProgram::available() const {
    const QFileInfo info(QString::fromStdString(programFile().string()));
    return info.isFile() && info.isExecutable();
}

ReaderProgram::Outcome ReaderProgram::run() {
    cancelled = false;
    std::error_code ignored;
    // A missing file is no error. Once the old file is removed, a data.txt found afterwards comes
    // from this run.
    std::filesystem::remove(dataFile(), ignored);

    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished, which already quits the loop.
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.setProgram(QString::fromStdString(programFile().string()));
    process.setArguments({});
    // The reader's own output is of no use here.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(5000))
        return FailedToStart;
    // The loop is skipped when the program has already ended or cancel() ran, since no signal
    // would be left to quit it.
    if (process.state() != QProcess::NotRunning && !cancelled)
        loop.exec();
    return cancelled ? Cancelled : Ended;
}

void ReaderProgram::cancel() {
    cancelled = true;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
}
