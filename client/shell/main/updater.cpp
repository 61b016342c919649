/*
 * Starts the updater from the working folder as a detached process, once it is checked to be a
 * regular executable file, and reports false otherwise.
 */
#include "client/shell/main/updater.h"

#include <QFileInfo>
#include <QProcess>

bool startUpdater(const std::filesystem::path &workingFolder) {
    const QString folder = QString::fromStdString(workingFolder.string());
    const QFileInfo program(QString::fromStdString((workingFolder / updaterFileName).string()));
    if (!program.isFile() || !program.isExecutable()) return false;
    return QProcess::startDetached(program.absoluteFilePath(), {}, folder);
}
