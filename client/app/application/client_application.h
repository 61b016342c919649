#pragma once
// The client's QApplication: an exception that escapes an event handler is
// shown in the standard error box with its text, and the program goes on.
// Qt's own translations (file dialogs, standard buttons) are in Chinese.
#include <QApplication>
#include <QString>

class ClientApplication : public QApplication {
public:
    ClientApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The error box of an exception that reached the event loop.
void showUnhandledError(const QString &text);
