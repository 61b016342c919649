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

public slots:
    void YesActionExecute(); // closes with mrOk
    void NoActionExecute();  // closes with mrNo
};
