#pragma once
// The modal message, question and input boxes every window uses. Each one
// stacks on top of its owner window (null: no owner).
#include <QString>

class QWidget;

// Shows the message until the employee closes it (F4, Y, N, Esc or the button).
void messageBox(const QString &message, QWidget *owner);

// True only when the employee answered yes (the yes button, F4 or Y); no,
// Esc, N and the close box give false. The no button has the focus.
bool yesNoBox(const QString &question, QWidget *owner);

// Asks for one line, starting from `text`. True when confirmed with text that
// is not blank; `text` then holds the entry as typed (not trimmed). On cancel
// `text` is unchanged and the result is false.
bool inputBox(const QString &prompt, QString &text, QWidget *owner);
