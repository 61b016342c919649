/*
 * Runs an action and turns a std::exception from it into a logged failure, with an optional
 * message and a false result.
 */
#include "server/app/windows/guarded_action.h"

#include "common/widgets/dialogs.h"
#include "server/session/server_events.h"

#include <exception>

bool guarded(QWidget *owner, bool showMessage, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &error) {
        serverLog(error.what());
        if (showMessage)
            messageBox(QString::fromStdString(error.what()), owner);
        return false;
    }
}
