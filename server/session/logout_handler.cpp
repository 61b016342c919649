#include "server/session/logout_handler.h"

#include "server/session/server_events.h"

int handleLogout(WWWconnection &connection) {
    if (!connection.session) return 1;
    connection.session.reset();
    // The row of this session, even if the employee was deleted meanwhile or
    // is logged in elsewhere too.
    serverLogins().remove(&connection);
    return 0;
}
