#pragma once
// Help pages are HTML files under the working folder; a missing page is not
// an error, the help action just does nothing.
#include <QString>

bool helpPageExists(const QString &folder, const QString &relativePath);

// Opens the page with the desktop's browser when the file exists; false
// when it does not.
bool openHelpPage(const QString &folder, const QString &relativePath);
