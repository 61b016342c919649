#include "client/app/application/client_application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

ClientApplication::ClientApplication(int &argc, char **argv) : QApplication(argc, argv) {
    loadQtTranslations(*this);
}

bool ClientApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showUnhandledError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showUnhandledError(QStringLiteral("未知的錯誤."));
    }
    return false;
}

bool loadQtTranslations(QCoreApplication &application) {
    auto *translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void showUnhandledError(const QString &text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}
