/*
 * Reloads the session's employee by the oid bound at login, so each call sees the record as it is
 * stored now. The overload without a database uses serverDatabase.
 */
#include "server/session/session_employee.h"

#include "common/records/record_access.h"
#include "server/core/server_globals.h"

std::optional<Employee> sessionEmployee(zelboDatabase &database, const WWWconnection &connection) {
    if (!connection.session) return std::nullopt;
    return loadRecord<Employee>(database, *connection.session);
}

std::optional<Employee> sessionEmployee(const WWWconnection &connection) {
    return sessionEmployee(serverDatabase, connection);
}
