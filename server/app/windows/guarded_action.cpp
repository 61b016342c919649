#include "server/app/windows/guarded_action.h"

#include "common/widgets/dialogs.h"

#include <exception>

void guarded(QWidget *owner, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        messageBox(QString::fromStdString(error.what()), owner);
    }
}
