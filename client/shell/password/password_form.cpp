/*
 * Shows the change-password dialog, sends the change, and works out what happened when the reply
 * was lost. changePassword loops on the dialog, and okButtonClick closes it only when the two new
 * entries match. The request is armed with a save mark; if the line drops after the request
 * reached the server, changeStored logs in again and asks by that mark whether the change went in.
 * A refusal that comes with a reason reopens the dialog with the field to retype selected.
 */
#include "client/shell/password/password_form.h"

#include "common/widgets/upper_case_edit.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/save_marks.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"
#include "common/records/login_limits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordForm::TPasswordForm(QWidget *owner) : QDialog(owner) {
    setWindowTitle("更改密碼");
    auto *body = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    auto makeBox = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setEchoMode(QLineEdit::Password);
        box->setMinimumWidth(200);
        keepUpperCase(box);
        return box;
    };
    oldPassword = makeBox("oldPassword");
    newPassword = makeBox("newPassword");
    verifyPassword = makeBox("verifyPassword");
    oldLabel = new QLabel("舊密碼:", this);
    oldLabel->setObjectName("oldLabel");
    // Each box is capped at the shared maxPasswordLength from the login limits.
    for (QLineEdit *box : {oldPassword, newPassword, verifyPassword}) box->setMaxLength(maxPasswordLength);
    fields->addRow(oldLabel, oldPassword);
    fields->addRow("新密碼:", newPassword);
    fields->addRow("確認新密碼:", verifyPassword);
    body->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    okButton = new QPushButton("確定", this);
    okButton->setObjectName("okButton");
    NoButton = new QPushButton("取消", this);
    NoButton->setObjectName("NoButton");
    for (QPushButton *button : {okButton, NoButton}) {
        // With autoDefault off, Enter never presses a button. Enter in the boxes moves the focus
        // down instead, and in the last box it runs okButtonClick.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    body->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &TPasswordForm::okButtonClick);
    connect(NoButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // oldPasswordKeyPress and verifyPasswordKeyDown.
    connect(oldPassword, &QLineEdit::returnPressed, newPassword, qOverload<>(&QWidget::setFocus));
    connect(newPassword, &QLineEdit::returnPressed, verifyPassword, qOverload<>(&QWidget::setFocus));
    connect(verifyPassword, &QLineEdit::returnPressed, this, &TPasswordForm::okButtonClick);
    centreOnScreen(this, owner);
}

void TPasswordForm::okButtonClick() {
    // A mismatch keeps the dialog open, with its entries, for another try.
    if (newPassword->text() != verifyPassword->text()) {
        messageBox("兩個新密碼不相同.", this);
        return;
    }
    done(mrOk);
}

namespace {

// After a change whose reply was lost: logs in again (with the new password
// when the old one is refused: the change may have gone in) and asks the
// server by the change's mark. Nothing when the server cannot be reached.
std::optional<bool> changeStored(WWWconnection &connection, const std::string &mark, const std::string &oldPassword,
                                 const std::string &newPassword) {
    const auto &loginPassword = clientState().loginPassword;
    // A reconnect is first tried with the login password as it stands. If that fails, the new
    // password is installed and tried, and if that fails too, the old one is put back. With no
    // password setter, only the first try is made.
    if (!reconnectIfLost(connection) && loginPassword) {
        loginPassword(newPassword);
        if (!reconnectIfLost(connection)) loginPassword(oldPassword);
    }
    // None of the tries connected, so the outcome stays unknown.
    if (!connection.isConnected()) return std::nullopt;
    try {
        const bool stored = findSaveMark(connection, mark).stored;
        // Leaves the saved login password matching what the server now holds: the new one if the
        // mark shows the change was stored, otherwise the old one.
        if (loginPassword) loginPassword(stored ? newPassword : oldPassword);
        return stored;
    } catch (const ConnectionLost &) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> changePassword(QWidget *owner, WWWconnection &connection) {
    TPasswordForm dialog(owner);
    for (;;) {
        // Cancel or a blank new password ends the loop without sending anything and without a
        // message. The same dialog is reused on each pass, so it keeps what was typed.
        if (dialog.exec() != mrOk || dialog.newPassword->text().trimmed().isEmpty()) return std::nullopt;
        const std::string oldPassword = dialog.oldPassword->text().toStdString();
        const std::string newPassword = dialog.newPassword->text().toStdString();
        // The status starts as Refused, and only a reply carrying Ok counts as success.
        std::int32_t status = Refused;
        std::string reason;
        std::string inDoubt;  // the mark of a change whose reply was lost
        if (!runRequests(owner, [&] {
                ClientRequest request(ChangePassword);
                request.putText(oldPassword, "舊密碼");
                request.putText(newPassword, "新密碼");
                const ArmedSaveMark armed(connection);
                try {
                    ServerReply reply = exchange(connection, request);
                    status = reply.getInt32();
                    // A refusal that can be mended by typing again says why.
                    if (status != Ok && !reply.atEnd()) reason = reply.getText();
                    reply.finish();
                } catch (const ConnectionLost &) {
                    // The outcome is in doubt only when the request reached the server; otherwise
                    // inDoubt stays empty and the failure ends the change.
                    if (armed.reachedServer()) inDoubt = armed.mark();
                    // Rethrown so that runRequests reports the failure to the if around it.
                    throw;
                }
            })) {
            // A failure with no mark ends the change and returns nothing.
            if (inDoubt.empty()) return std::nullopt;
            const std::optional<bool> stored = changeStored(connection, inDoubt, oldPassword, newPassword);
            if (!stored) {
                messageBox("無法連線, 未能確定密碼是否已更改.", owner);
                return std::nullopt;
            }
            if (*stored) {
                messageBox("連線中斷前密碼已經更改.", owner);
                return newPassword;
            }
            // The change did not go in, so the dialog shows again with the entries as they were
            // typed.
            messageBox("連線已恢復, 密碼沒有更改, 請再更改.", &dialog);
            continue;
        }
        if (status == Ok) {
            messageBox("密碼已成功更改.", owner);
            return newPassword;
        }
        if (reason.empty()) {
            messageBox("密碼無法更改.", owner);
            return std::nullopt;
        }
        messageBox(QString::fromStdString(reason), &dialog);
        // Only this exact reason text sends the focus to the old password; any other reason
        // selects the new one.
        QLineEdit *retype = reason == "舊密碼錯誤." ? dialog.oldPassword : dialog.newPassword;
        retype->selectAll();
        retype->setFocus();
    }
}

// Hands changePassword to the module registry as the main window's password change.
void registerPasswordWindow() { registerPasswordChange(changePassword); }
