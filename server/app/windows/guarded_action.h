#pragma once
// A window action that fails with an exception shows the reason in the
// message box instead of taking the whole server down.
#include <functional>

class QWidget;

void guarded(QWidget *owner, const std::function<void()> &action);
