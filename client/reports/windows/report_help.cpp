/*
 * Opens a page from the working folder's client_help directory with the desktop's handler. Does
 * nothing when the path is not a regular file or the check fails.
 */
#include "client/reports/windows/report_help.h"

#include "client/shell/state/client_state.h"

#include <QDesktopServices>
#include <QUrl>

#include <filesystem>

void openHelpPage(const QString &page) {
    const std::filesystem::path file = clientState().workingFolder / "client_help" / page.toStdString();
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}
