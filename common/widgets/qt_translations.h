#pragma once
// Qt's own texts (file choosers, standard buttons) in Traditional Chinese,
// from Debian's qt6-translations-l10n, for both programs.
#include <QCoreApplication>

// Installs the translations; false when they are not installed (Qt's own
// dialogs then stay in English).
bool loadQtTranslations(QCoreApplication &application);
