#pragma once
// The message and yes/no question window behind messageBox and yesNoBox.
#include <QDialog>

class QAction;
class QLabel;
class QPushButton;

class TYesNoForm : public QDialog {
    Q_OBJECT
public:
    explicit TYesNoForm(QWidget *owner);

    QLabel *msg;
    QPushButton *YesButton;
    QPushButton *NoButton;
    QAction *YesAction; // F4
    QAction *NoAction;  // Esc
    QAction *Action1;   // plain Y: yes
    QAction *Action2;   // plain N: no

    // Sets the message; a text longer than the label's room makes the
    // window taller (as far as the screen allows) instead of being cut.
    void setMessage(const QString &text);

public slots:
    void YesActionExecute(); // closes with mrOk
    void NoActionExecute();  // closes with mrNo
};
