#pragma once
// 更改密碼: the logged-in employee's old password, the new one and its
// confirmation, all upper case and masked. Passwords are stored as hashes,
// so the old password is checked by the server when the change is sent
// (ChangePassword), not here.
#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class WWWconnection;

class TPasswordForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordForm(QWidget *owner);

    QLabel *oldLabel;
    QLineEdit *oldPassword;
    QLineEdit *newPassword;
    QLineEdit *verifyPassword;
    QPushButton *okButton;
    QPushButton *NoButton;

    // Closes with OK when the new password and its confirmation agree.
    void okButtonClick();
};

// The main window's "更改密碼" (passwordActionExecute): asks for the
// passwords and sends the change. The new password when the server took it
// (the caller keeps it for reconnecting); nothing when cancelled, when the
// new password is blank (no message), or after a refusal ("密碼無法更改.")
// or a lost connection. A refusal with a reason (a wrong old password: "舊密碼
// 錯誤.") shows it and keeps the dialog open to retype. A change whose reply
// was lost is asked about by its mark once logged in again (with the new
// password when the old one is refused): stored, "連線中斷前密碼已經更改.";
// not, "連線已恢復, 密碼沒有更改, 請再更改." and the dialog again.
std::optional<std::string> changePassword(QWidget *owner, WWWconnection &connection);

// Makes changePassword the main window's password change.
void registerPasswordWindow();
