#pragma once
// A window action that fails with an exception writes the reason to the
// server log and, when someone can answer it, shows it in the message box,
// instead of taking the whole server down.
#include <functional>

class QWidget;

// False when the action failed.
bool guarded(QWidget *owner, bool showMessage, const std::function<void()> &action);
