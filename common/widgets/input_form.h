#pragma once
// The one-line input window behind inputBox.
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(QWidget *owner);

    QLabel *msg;
    QLineEdit *inputText;
    QPushButton *YesButton;
    QPushButton *NoButton;
    QAction *YesAction; // F4
    QAction *NoAction;  // Esc

public slots:
    // Closes with mrOk only when inputText holds more than blanks.
    void YesActionExecute();
    void NoActionExecute(); // closes with mrCancel
};
