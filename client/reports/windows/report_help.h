#pragma once
#include <QString>

// Opens "client_help/<page>" of the working folder when it exists.
void openHelpPage(const QString &page);
