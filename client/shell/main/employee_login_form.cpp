/*
 * Runs the login dialog. It finds out where the server is, takes the id and password, and saves
 * the server's location on each login attempt. The constructor reads the file first, then lets a
 * command-line server override it, then reads the computer identity. The server button copies
 * serverIp, serverPort and domainName into the setup dialog, and copies them back when that dialog
 * returns Ok. After mrOk the caller reads id, password, serverIp, serverPort and computerId.
 */
#include "client/shell/main/employee_login_form.h"

#include "client/shell/login/computer_identity.h"
#include "client/shell/login/first_start.h"
#include "client/shell/login/host_lookup.h"
#include "client/shell/login/login_config.h"
#include "client/shell/main/client_setup_form.h"
#include "common/widgets/upper_case_edit.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"
#include "common/widgets/modal_result.h"
#include "common/records/login_limits.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// This file name is looked up in the working folder from settings, not in the process's current
// folder.
constexpr const char *configFileName = "clientLogin.cfg";

QLineEdit *makeLoginEdit(QWidget *parent, const char *name, const QString &label, int y) {
    auto *caption = new QLabel(label, parent);
    caption->setGeometry(150, y, 90, 28);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(240, y, 190, 28);
    // The id and the password are both typed in upper case, which is why the first-start password
    // is offered upper-cased.
    keepUpperCase(edit);
    return edit;
}

}  // namespace

TEmployeeLoginForm::TEmployeeLoginForm(QWidget *owner, const LoginSettings &settings)
    : QDialog(owner), serverIp("127.0.0.1"), serverPort(defaultServerPort), computerId(0), settings(settings) {
    setObjectName("EmployeeLoginForm");
    setFixedSize(460, 220);

    picture = new QLabel("倉", this);
    picture->setObjectName("picture");
    picture->setGeometry(24, 24, 100, 100);
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet("background-color: #1f4e9c; color: white; font-size: 54px; font-weight: bold; "
                           "border-radius: 12px;");

    id = makeLoginEdit(this, "id", "登入編號:", 36);
    password = makeLoginEdit(this, "password", "登入密碼:", 84);
    id->setMaxLength(maxEmployeeIdLength);
    password->setMaxLength(maxPasswordLength);
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet("lineedit-password-character: 42;");  // "*" for each character
    connect(password, &QLineEdit::returnPressed, this, &TEmployeeLoginForm::loginActionExecute);

    loginAction = makeDialogAction(this, "loginAction", "登入 F2", Qt::Key_F2);
    exitAction = makeDialogAction(this, "exitAction", "離開 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    connect(loginAction, &QAction::triggered, this, &TEmployeeLoginForm::loginActionExecute);
    connect(exitAction, &QAction::triggered, this, &TEmployeeLoginForm::exitActionExecute);
    connect(helpAction, &QAction::triggered, this, &TEmployeeLoginForm::helpActionExecute);

    login = makeActionButton(this, "login", loginAction);
    login->setGeometry(150, 150, 120, 44);
    cancel = makeActionButton(this, "cancel", exitAction);
    cancel->setGeometry(310, 150, 120, 44);
    serverButton = new QPushButton("伺服器設定", this);
    serverButton->setObjectName("serverButton");
    serverButton->setGeometry(24, 150, 100, 44);
    connect(serverButton, &QPushButton::clicked, this, &TEmployeeLoginForm::serverButtonClick);
    // Enter in the password box logs in; it must not also click a button.
    for (QPushButton *button : {login, cancel, serverButton}) button->setAutoDefault(false);

    // The edits must already exist at this point, because a first start fills them in.
    readConfig();
    // A command-line address wins over the file. The domain name is cleared, so an empty name is
    // offered in the setup dialog and saved with that address.
    if (settings.server) {
        serverIp = QString::fromStdString(settings.server->host);
        serverPort = settings.server->port;
        domainName.clear();
    }
    // The identity is read from the machine id file named in settings, so tests can supply their
    // own.
    computerId = computerIdentity(settings.machineIdFile);
    centreOnScreen(this, owner);
}

std::filesystem::path TEmployeeLoginForm::configFile() const { return settings.workingFolder / configFileName; }

void TEmployeeLoginForm::readConfig() {
    const LoginConfigFile file = readLoginConfig(configFile());
    if (!file.config) {
        // No file means a first start: the dialog offers the first administrator's login and opens
        // the help page.
        id->setText(firstStartLoginId);
        password->setText(QString::fromStdString(settings.firstPassword));
        helpActionExecute();
        return;
    }
    serverIp = QString::fromStdString(file.config->serverIp);
    domainName = QString::fromStdString(file.config->domainName);
    serverPort = file.config->serverPort;
    badPortInFile = file.badPort;
    // A name that resolves replaces the saved address; a failed lookup keeps the address from the
    // file.
    if (!domainName.isEmpty())
        if (const auto address = lookUpIPv4(domainName.toStdString())) serverIp = QString::fromStdString(*address);
}

void TEmployeeLoginForm::loginActionExecute() {
    // Text made only of blanks counts as empty; the dialog stays open with focus on the empty box.
    if (id->text().trimmed().isEmpty()) {
        messageBox("請輸入編號.", this);
        id->setFocus();
        return;
    }
    if (password->text().trimmed().isEmpty()) {
        messageBox("請輸入密碼.", this);
        password->setFocus();
        return;
    }
    // Kept even when the connection then fails; a file that cannot be
    // written is skipped.
    writeLoginConfig(configFile(), {serverIp.toStdString(), domainName.toStdString(), serverPort});
    done(mrOk);
}

void TEmployeeLoginForm::exitActionExecute() { done(mrCancel); }

void TEmployeeLoginForm::helpActionExecute() {
    openHelpPage(QString::fromStdString(settings.workingFolder.string()), "client_help/index.htm");
}

void TEmployeeLoginForm::serverButtonClick() {
    // settings is passed on so the setup dialog uses the same machine id file and help folder.
    TClientSetupForm setup(this, settings);
    setup.ip->setText(serverIp);
    setup.port->setText(QString::number(serverPort));
    setup.domain->setText(domainName);
    // A name that resolves replaces the address even if the dialog is cancelled.
    setup.domainKeyPress();
    serverIp = setup.ip->text();
    // After Cancel, the domain name and port stay as they were.
    if (setup.exec() != mrOk) return;
    domainName = setup.domain->text();
    serverIp = setup.ip->text();
    // The setup dialog returns Ok only with a valid port, so this normally takes the typed number.
    serverPort = setup.typedPort().value_or(defaultServerPort);
}
