/*
 * Builds the fixed-layout server settings dialog and checks the port when the employee saves. The
 * caller fills the domain, ip and port boxes and may call domainKeyPress before exec. Pressing
 * Enter in the domain box resolves the name into the ip box. Save closes with mrOk only when the
 * port parses, so a caller that reads typedPort after Ok gets a number. Cancel closes with
 * mrCancel.
 */
#include "client/shell/main/client_setup_form.h"

#include "client/shell/login/computer_identity.h"
#include "client/shell/login/host_lookup.h"
#include "client/shell/login/login_config.h"
#include "client/shell/main/upper_case_edit.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The caption sits at x 24 and the edit at x 230 on the same row; callers step y down by 40 for
// each row.
QLineEdit *makeLabelledEdit(QWidget *parent, const char *name, const QString &label, const QString &text, int y) {
    auto *caption = new QLabel(label, parent);
    caption->setGeometry(24, y, 200, 26);
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(230, y, 200, 26);
    return edit;
}

}  // namespace

TClientSetupForm::TClientSetupForm(QWidget *owner, const LoginSettings &settings)
    : QDialog(owner), settings(settings) {
    setObjectName("ClientSetupForm");
    setWindowTitle("伺服器設定");
    setFixedSize(470, 300);

    explanation = new QLabel("請輸入伺服器的 IP 網址, 或輸入 Domain Name, 然後按 [Enter] 找 IP address.. ", this);
    explanation->setObjectName("explanation");
    explanation->setWordWrap(true);
    explanation->setGeometry(24, 12, 420, 44);

    hdsn = makeLabelledEdit(this, "hdsn", "硬碟編號:", QString::number(computerIdentity(settings.machineIdFile)), 64);
    hdsn->setReadOnly(true);
    // The identity is shown only for copying. The box is read-only, and NoFocus makes Tab skip it.
    hdsn->setFocusPolicy(Qt::NoFocus);
    hdsn->setStyleSheet("background-color: silver; font-weight: bold;");
    domain = makeLabelledEdit(this, "domain", "區域名稱 (Domain Name):", "", 104);
    ip = makeLabelledEdit(this, "ip", "IP 網址:", "127.0.0.1", 144);
    port = makeLabelledEdit(this, "port", "Port 值:", QString::number(defaultServerPort), 184);
    keepUpperCase(port);
    // Save and Cancel are on F2 and Esc, so Enter here does nothing but the lookup.
    connect(domain, &QLineEdit::returnPressed, this, &TClientSetupForm::domainKeyPress);

    saveAction = makeDialogAction(this, "saveAction", "儲存 F2", Qt::Key_F2);
    cancelAction = makeDialogAction(this, "cancelAction", "取消 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    connect(saveAction, &QAction::triggered, this, &TClientSetupForm::saveActionExecute);
    connect(cancelAction, &QAction::triggered, this, &TClientSetupForm::cancelActionExecute);
    connect(helpAction, &QAction::triggered, this, &TClientSetupForm::helpActionExecute);

    YesButton = makeActionButton(this, "YesButton", saveAction);
    YesButton->setGeometry(90, 236, 130, 44);
    NoButton = makeActionButton(this, "NoButton", cancelAction);
    NoButton->setGeometry(250, 236, 130, 44);
    // Enter belongs to the domain box, never to a button.
    YesButton->setAutoDefault(false);
    NoButton->setAutoDefault(false);

    centreOnScreen(this, owner);
}

std::optional<int> TClientSetupForm::typedPort() const { return parsePort(port->text().toStdString()); }

void TClientSetupForm::domainKeyPress() {
    const QString name = domain->text().trimmed();
    if (name.isEmpty()) {
        // This method is also called on a hidden dialog before exec. In that case focus is not
        // moved.
        if (isVisible()) ip->setFocus();
        return;
    }
    const std::optional<std::string> address = lookUpIPv4(domain->text().toStdString());
    // A name that does not resolve leaves the ip box as it was and shows no message.
    if (!address) return;
    ip->setText(QString::fromStdString(*address));
    if (isVisible()) {
        ip->setFocus();
        // The address is selected so it can be overtyped at once.
        ip->selectAll();
    }
}

void TClientSetupForm::saveActionExecute() {
    // The port uses the same parse as the file: blanks are allowed and the value must be 1 to
    // 65535. So "70000" or "" is refused.
    if (!typedPort()) {
        // A port that cannot be used would leave the client unable to connect.
        messageBox(QString("Port 值必須是 1 至 65535 的數字, 已改為 %1.").arg(defaultServerPort), this);
        // The dialog stays open with 8001 filled in; a second save then accepts it.
        port->setText(QString::number(defaultServerPort));
        port->setFocus();
        return;
    }
    done(mrOk);
}

void TClientSetupForm::cancelActionExecute() { done(mrCancel); }

void TClientSetupForm::helpActionExecute() {
    // Opens the login help page, found under the working folder.
    openHelpPage(QString::fromStdString(settings.workingFolder.string()), "client_help/login.htm");
}
