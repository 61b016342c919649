/*
 * Builds the fixed-size input dialog by hand: a prompt label, one line edit, and two buttons
 * driven by the F4 and Esc actions. The caller fills msg and inputText before exec() and reads
 * inputText afterwards.
 */
#include "common/widgets/input_form.h"

#include "common/widgets/dialog_layout.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TInputForm::TInputForm(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle("輸入字串");
    // The fixed size keeps the hand-placed geometries below valid.
    setFixedSize(606, 286);

    msg = makeMessageLabel(this);
    msg->setText("請輸入字串:");
    msg->setGeometry(40, 24, 526, 80);

    inputText = new QLineEdit(this);
    inputText->setObjectName("inputText");
    inputText->setGeometry(40, 120, 526, 32);
    QFont font = inputText->font();
    font.setPointSize(14);
    inputText->setFont(font);

    YesAction = makeDialogAction(this, "YesAction", "確定 F4", Qt::Key_F4);
    NoAction = makeDialogAction(this, "NoAction", "取消 Esc", Qt::Key_Escape);
    connect(YesAction, &QAction::triggered, this, &TInputForm::YesActionExecute);
    connect(NoAction, &QAction::triggered, this, &TInputForm::NoActionExecute);
    // Enter in the field goes through the same check as F4, so a blank entry keeps the dialog
    // open.
    connect(inputText, &QLineEdit::returnPressed, this, &TInputForm::YesActionExecute);

    YesButton = makeActionButton(this, "YesButton", YesAction);
    YesButton->setGeometry(160, 200, 120, 41);
    NoButton = makeActionButton(this, "NoButton", NoAction);
    NoButton->setGeometry(326, 200, 120, 41);
    // Enter belongs to inputText alone; no button may take it as default.
    YesButton->setAutoDefault(false);
    NoButton->setAutoDefault(false);

    // Tab runs from the field to yes, then to no; the field starts with the focus.
    setTabOrder(inputText, YesButton);
    setTabOrder(YesButton, NoButton);
    inputText->setFocus();

    // Comes last, after setFixedSize, so centring uses the final 606 x 286 size.
    centreOnScreen(this, owner);
}

void TInputForm::YesActionExecute()
{
    // Only the check uses the trimmed text; the caller reads the field as typed, so "  abc " comes
    // back with its blanks.
    if (!inputText->text().trimmed().isEmpty())
        done(mrOk);
}

void TInputForm::NoActionExecute() { done(mrCancel); }
