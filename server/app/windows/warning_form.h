#pragma once
// The red warning box that asks before something that cannot be undone.
#include <QDialog>

class QAction;
class QLabel;
class QPushButton;

class TWarningForm : public QDialog {
    Q_OBJECT
public:
    explicit TWarningForm(QWidget *owner);

    QLabel *msg;
    QPushButton *YesButton;  // hidden unless the box asks for a confirmation
    QPushButton *NoButton;
    QAction *YesAction;  // F4
    QAction *noAction;   // Esc

public slots:
    void YesActionExecute();  // closes with mrOk
    void noActionExecute();   // closes with mrCancel

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the message; with `showConfirm` the confirm button too. True only when
// the user confirmed.
bool warningBox(const QString &message, QWidget *owner, bool showConfirm);
