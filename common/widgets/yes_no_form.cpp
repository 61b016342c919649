/*
 * Shows a fixed-size message window with a yes and a no button, where each answer can be given
 * with two keys, and closes with mrOk or mrNo. The constructor places the label and both buttons
 * at fixed positions and centres the window. setMessage, called after construction, fills the
 * label and grows the window downwards when the text needs more height. It moves both buttons down
 * by the same amount so they stay below the label.
 */
#include "common/widgets/yes_no_form.h"

#include "common/widgets/dialog_layout.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TYesNoForm::TYesNoForm(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle("信息");
    setFixedSize(559, 220);

    msg = makeMessageLabel(this);
    msg->setGeometry(35, 24, 489, 113);

    YesAction = makeDialogAction(this, "YesAction", "是 F4 (&Y)", Qt::Key_F4);
    NoAction = makeDialogAction(this, "NoAction", "否 Esc (&N)", Qt::Key_Escape);
    // Plain Y and N answer the same way as F4 and Esc, so Action1 and Action2 are connected to the
    // same two slots as YesAction and NoAction.
    Action1 = makeDialogAction(this, "Action1", "Y", Qt::Key_Y);
    Action2 = makeDialogAction(this, "Action2", "N", Qt::Key_N);
    connect(YesAction, &QAction::triggered, this, &TYesNoForm::YesActionExecute);
    connect(NoAction, &QAction::triggered, this, &TYesNoForm::NoActionExecute);
    connect(Action1, &QAction::triggered, this, &TYesNoForm::YesActionExecute);
    connect(Action2, &QAction::triggered, this, &TYesNoForm::NoActionExecute);

    YesButton = makeActionButton(this, "YesButton", YesAction);
    YesButton->setGeometry(140, 152, 120, 41);
    NoButton = makeActionButton(this, "NoButton", NoAction);
    NoButton->setGeometry(300, 152, 120, 41);

    // A question is answered no unless the employee means yes.
    setTabOrder(NoButton, YesButton);
    NoButton->setFocus();

    centreOnScreen(this, owner);
}

void TYesNoForm::setMessage(const QString &text)
{
    msg->setText(text);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // room is how much taller the window may become: the screen's available height minus the
    // current window height, less a 60-pixel margin. With no screen it is 0, so the window cannot
    // grow.
    const int room = screen ? screen->availableGeometry().height() - height() - 60 : 0;
    // Example: the label needs 180 px at its width and has 113, with room 400, so extra is 67. A
    // text needing less than 113 gives a negative difference that clamps to 0. A negative room is
    // raised to 0 by max so the clamp bounds stay ordered.
    const int extra = std::clamp(msg->heightForWidth(msg->width()) - msg->height(), 0, std::max(0, room));
    if (extra == 0)
        return;
    setFixedSize(width(), height() + extra);
    msg->resize(msg->width(), msg->height() + extra);
    for (QPushButton *button : {YesButton, NoButton})
        button->move(button->x(), button->y() + extra);
    // Centred again because the window's height has changed.
    centreOnScreen(this, parentWidget());
}

void TYesNoForm::YesActionExecute() { done(mrOk); }

void TYesNoForm::NoActionExecute() { done(mrNo); }
