/*
 * Resolves a help page relative to a folder and opens it as a file URL only when it is a regular
 * file.
 */
#include "common/widgets/help_pages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool helpPageExists(const QString &folder, const QString &relativePath)
{
    return QFileInfo(QDir(folder).filePath(relativePath)).isFile();
}

bool openHelpPage(const QString &folder, const QString &relativePath)
{
    if (!helpPageExists(folder, relativePath))
        return false;
    const QString page = QDir(folder).filePath(relativePath);
    // openUrl's result is ignored, so true means only that the file exists.
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    return true;
}
