/*
 * Builds a red, fixed-size warning dialog with a large message and two actions, F4 and Esc, and
 * starts with the confirm button hidden. warningBox sets the text and the confirm button's
 * visibility before exec. showEvent then beeps and, when no confirm is offered, relabels the
 * cancel button as a plain close. The result is true only for mrOk, which YesActionExecute gives
 * only while the confirm button is visible.
 */
#include "server/app/windows/warning_form.h"

#include "common/widgets/dialog_layout.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

TWarningForm::TWarningForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("WarningForm");
    setWindowTitle("警告信息");
    setFixedSize(520, 230);
    setAutoFillBackground(true);
    setStyleSheet("TWarningForm { background-color: red; }");

    msg = makeMessageLabel(this);
    msg->setGeometry(20, 20, 480, 120);
    msg->setStyleSheet("background-color: yellow;");
    QFont font = msg->font();
    font.setPointSize(16);
    msg->setFont(font);

    YesAction = makeDialogAction(this, "YesAction", "是, 確認 F4", Qt::Key_F4);
    noAction = makeDialogAction(this, "noAction", "不是, 取消 Esc", Qt::Key_Escape);
    connect(YesAction, &QAction::triggered, this, &TWarningForm::YesActionExecute);
    connect(noAction, &QAction::triggered, this, &TWarningForm::noActionExecute);

    YesButton = makeActionButton(this, "YesButton", YesAction);
    YesButton->setGeometry(110, 160, 140, 45);
    YesButton->hide();
    NoButton = makeActionButton(this, "NoButton", noAction);
    NoButton->setGeometry(270, 160, 140, 45);
    NoButton->setFocus();

    centreOnScreen(this, owner);
}

void TWarningForm::YesActionExecute()
{
    // F4 confirms only when the confirm button is offered.
    if (YesButton->isVisibleTo(this))
        done(mrOk);
}

void TWarningForm::noActionExecute() { done(mrCancel); }

void TWarningForm::showEvent(QShowEvent *event)
{
    QApplication::beep();
    // isVisibleTo looks at the button's own hidden state within the dialog, which holds before the
    // dialog is on screen.
    if (!YesButton->isVisibleTo(this))
        NoButton->setText("關閉 Esc");
    QDialog::showEvent(event);
}

bool warningBox(const QString &message, QWidget *owner, bool showConfirm)
{
    // The dialog lives on the stack; exec runs it modally and it is destroyed when the function
    // returns.
    TWarningForm form(owner);
    form.msg->setText(message);
    form.YesButton->setVisible(showConfirm);
    return form.exec() == mrOk;
}
