/*
 * Fills the request table with the Login, ChangePassword and Logout handlers.
 */
#include "server/session/session_handlers.h"

#include "server/core/server_globals.h"
#include "server/session/change_password_handler.h"
#include "server/session/login_handler.h"
#include "server/session/logout_handler.h"

void registerSessionHandlers(RequestTable &table, zelboDatabase &database) {
    // The lambdas keep a reference to the database, so the database must outlive the table.
    table[Login] = [&database](WWWconnection &connection) { return handleLogin(connection, database); };
    table[ChangePassword] = [&database](WWWconnection &connection) {
        return handleChangePassword(connection, database);
    };
    // Logout needs no database, so the function is stored directly.
    table[Logout] = handleLogout;
}

void registerSessionHandlers(RequestTable &table) { registerSessionHandlers(table, serverDatabase); }
