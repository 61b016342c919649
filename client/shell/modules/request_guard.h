#pragma once
// The one place where a failed request becomes a message to the employee.
//
//     if (!runRequests(this, [&] { rows = listCodeRows(*connection, "Branch"); })) return;
//
// A lost connection shows "無法連線, 請從新連線." (never a refusal or "not
// found" text; the main window's poll then offers to reconnect); a text that
// cannot be sent shows a message naming its field.
#include <QString>

#include <functional>
#include <string>

class QWidget;
class WWWconnection;

// True when `work` ran to its end; false after one of the messages above.
bool runRequests(QWidget *owner, const std::function<void()> &work);

// A save begins here: when an earlier request lost the connection, the
// program's session logs in again without asking (clientState().reconnect).
// True when connected; the first form says "無法連線, 請從新連線." when not.
bool reconnectIfLost(QWidget *owner, WWWconnection &connection);
bool reconnectIfLost(WWWconnection &connection);

QString connectionLostMessage();
QString unsendableTextMessage(const std::string &field);
