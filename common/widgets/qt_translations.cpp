/*
 * Loads Qt's own Traditional Chinese catalogue, a file named with the prefix qt_ and the zh_TW
 * locale, from Qt's translations folder into the application.
 */
#include "common/widgets/qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtTranslations(QCoreApplication &application) {
    // Parented to the application, so an installed translator lives as long as the application
    // does; a failed one is deleted at once.
    auto *translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
