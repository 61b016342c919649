/*
 * Finds the label help page under the client's working folder and opens it in the desktop's
 * browser.
 */
#include "client/documents/labels/label_help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "client/shell/state/client_state.h"

QString labelHelpPage() {
    const std::filesystem::path page = clientState().workingFolder / "client_help" / "setting.htm";
    return QString::fromStdString(page.string());
}

bool openLabelHelp() {
    const QString page = labelHelpPage();
    // Checking first means a missing page gives false instead of a browser error.
    if (!QFileInfo::exists(page)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}
