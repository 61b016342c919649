/*
 * Opens a help page with the desktop's handler, or returns false without opening anything when the
 * page file is absent.
 */
#include "server/app/windows/help_pages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool openHelpPage(const QString &folder, const QString &relativePath)
{
    const QString page = QDir(folder).filePath(relativePath);
    if (!QFileInfo(page).isFile())
        return false;
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    return true;
}
