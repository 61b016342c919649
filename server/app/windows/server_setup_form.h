#pragma once
// The server settings dialog: port, automatic start, List page size, the
// number of clients served at once and the company name the clients print.
// It checks what was typed before it closes, so nothing bad is ever stored.
#include "server/app/logic/server_settings_input.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TServerSetupForm : public QDialog {
    Q_OBJECT
public:
    // The result of "開啟伺服器 F5": save, then start the server.
    static constexpr int mrYes = 6;

    explicit TServerSetupForm(QWidget *owner);

    void showSetup(const EditableSettings &settings);
    // Only after the dialog closed with mrOk or mrYes (the texts were checked).
    void getSetup(EditableSettings &settings) const;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *port;
    QCheckBox *autoStart;
    QLineEdit *maxCount;
    QLineEdit *maxClient;
    QLineEdit *companyName;
    QPushButton *YesButton;
    QPushButton *startServerButton;
    QPushButton *NoButton;
    QAction *YesAction;    // F2
    QAction *startAction;  // F5, enabled while the server has not started
    QAction *NoAction;     // Esc

public slots:
    void YesActionExecute();
    void startActionExecute();
    void NoActionExecute();

private:
    ServerSettingsTexts texts() const;
    // Shows the first problem and puts the focus on its field.
    bool inputIsGood();
    void closeWith(int result);

    EditableSettings checked;
};
