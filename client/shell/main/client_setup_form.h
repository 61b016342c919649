#pragma once
// "伺服器設定": the server's domain name, IP address and port, and the
// computer identity an administrator copies into an employee record.
#include "client/shell/main/login_settings.h"

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TClientSetupForm : public QDialog {
    Q_OBJECT
public:
    TClientSetupForm(QWidget *owner, const LoginSettings &settings);

    // The port typed, when it is a port number.
    std::optional<int> typedPort() const;

    QLabel *explanation;
    QLineEdit *hdsn;
    QLineEdit *domain;
    QLineEdit *ip;
    QLineEdit *port;
    QPushButton *YesButton;
    QPushButton *NoButton;
    QAction *saveAction;    // F2
    QAction *cancelAction;  // Esc
    QAction *helpAction;    // F1

public slots:
    // Enter in `domain`: looks the name up and puts its address into `ip`.
    void domainKeyPress();
    void saveActionExecute();
    void cancelActionExecute();
    void helpActionExecute();

private:
    LoginSettings settings;
};
