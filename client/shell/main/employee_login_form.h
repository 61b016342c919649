#pragma once
// The login dialog: login id, password and where the server is. It reads
// clientLogin.cfg when it is made and writes it back on each login attempt.
#include "client/shell/main/login_settings.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TEmployeeLoginForm : public QDialog {
    Q_OBJECT
public:
    TEmployeeLoginForm(QWidget *owner, const LoginSettings &settings);

    QString serverIp;
    QString domainName;
    int serverPort;
    std::int32_t computerId;
    // clientLogin.cfg held a third line that is no port: 8001 was taken.
    bool badPortInFile = false;

    QLabel *picture;
    QLineEdit *id;
    QLineEdit *password;
    QPushButton *login;
    QPushButton *cancel;
    QPushButton *serverButton;
    QAction *loginAction;  // F2
    QAction *exitAction;   // Esc
    QAction *helpAction;   // F1

public slots:
    void loginActionExecute();
    void exitActionExecute();
    void helpActionExecute();
    void serverButtonClick();

private:
    std::filesystem::path configFile() const;
    void readConfig();

    LoginSettings settings;
};
