#pragma once
// Logout (request code 11), also the clean-up the request loop runs at every
// end of a session. Before login it does nothing and the session goes on
// (returns non-zero); after login it unbinds the employee, removes this
// session's row from the list of logged-in staff and ends the session
// (returns zero).
#include "common/protocol/www_connection.h"

int handleLogout(WWWconnection &connection);
