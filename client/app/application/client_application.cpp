/*
 * Catches exceptions that escape event handlers, shows them in a critical message box, and lets
 * the event loop continue.
 */
#include "client/app/application/client_application.h"

#include "common/widgets/qt_translations.h"

#include <QMessageBox>

#include <exception>

ClientApplication::ClientApplication(int &argc, char **argv) : QApplication(argc, argv) {
    loadQtTranslations(*this);
}

// After an error box, false reports the event as not handled.
bool ClientApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showUnhandledError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // A fixed text for exceptions that carry no what().
        showUnhandledError(QStringLiteral("未知的錯誤."));
    }
    return false;
}

void showUnhandledError(const QString &text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}
