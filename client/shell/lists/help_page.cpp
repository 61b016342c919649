/*
 * Resolves a help page against the client's working folder and hands an existing regular file to
 * the desktop's viewer.
 */
#include "client/shell/lists/help_page.h"

#include "client/shell/state/client_state.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <filesystem>

bool openHelpPage(const std::string &relativePath) {
    const std::filesystem::path page = clientState().workingFolder / relativePath;
    std::error_code error;
    // The error_code overload turns a failed lookup into false rather than an exception.
    if (!std::filesystem::is_regular_file(page, error)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}
