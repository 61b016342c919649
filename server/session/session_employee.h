#pragma once
// The employee of a logged-in session, read fresh from the database, for
// handlers that act on the session's own behalf (identity fields, rights).
// The caller holds the request's transaction (read or write). The record carries the stored
// password hash: a reply must pack it with packEmployeeWithoutPassword.
#include <optional>

#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

class zelboDatabase;

// Nothing before login, or when the employee has been deleted meanwhile.
std::optional<Employee> sessionEmployee(zelboDatabase &database, const WWWconnection &connection);
std::optional<Employee> sessionEmployee(const WWWconnection &connection);  // on serverDatabase
