/*
 * Turns request failures into messages and reconnects a lost session through the hook in
 * clientState(). runRequests catches the two failure types and returns false after showing their
 * text. The reconnect pair checks the connection first and logs in again only when it is down.
 */
#include "client/shell/modules/request_guard.h"

#include "client/shell/session/session_errors.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/www_connection.h"
#include "common/widgets/dialogs.h"

bool runRequests(QWidget *owner, const std::function<void()> &work) {
    try {
        work();
        return true;
    } catch (const ConnectionLost &) {
        messageBox(connectionLostMessage(), owner);
    } catch (const UnsendableText &error) {
        messageBox(unsendableTextMessage(error.field()), owner);
    }
    return false;
}

bool reconnectIfLost(WWWconnection &connection) {
    if (connection.isConnected()) return true;
    const std::function<bool()> &reconnect = clientState().reconnect;
    // An empty hook, a failed login, or a login that still leaves the connection down all give
    // false.
    return reconnect && reconnect() && connection.isConnected();
}

bool reconnectIfLost(QWidget *owner, WWWconnection &connection) {
    if (reconnectIfLost(connection)) return true;
    messageBox(connectionLostMessage(), owner);
    return false;
}

QString connectionLostMessage() { return QStringLiteral("無法連線, 請從新連線."); }

QString unsendableTextMessage(const std::string &field) {
    return QStringLiteral("「%1」有無法傳送的字元, 請更改.").arg(QString::fromStdString(field));
}
