#pragma once
// ModalScript steps that tests of several windows use.
#include "tests/support/modal_script.h"

#include <QPointer>
#include <QString>

#include <functional>

// Puts the text into the window's edit of that object name.
ModalScript::Step setText(const QString &objectName, const QString &text);
// Copies the text of the edit of that object name.
ModalScript::Step readText(const QString &objectName, QString &into);
// Remembers the window, for a later ReopenScript.
ModalScript::Step remember(QPointer<QWidget> &into);
// Copies a message box's text, then closes the box.
ModalScript::Step readMessage(QString &into);
// Runs any code while the window is open.
ModalScript::Step run(std::function<void()> work);
// Closes (Esc) a document window holding lines that are not saved, with yes
// to the question whether to lose them. Buttons are clicked rather than keys
// pressed: a key needs the window to be active again in time.
ModalScript::Step leaveUnsaved();
