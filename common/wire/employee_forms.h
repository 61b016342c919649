#pragma once
// Wire forms of the employee and the staff message. Unpacking over a stored
// record changes only the fields the form carries (not `oid`, not
// `messageDate`).
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

// id, name, password, remark, email, telephone, branch, permission,
// insertPermission, updatePermission, deletePermission, hdsn, version.
void packEmployee(const Employee &employee, WWWconnection &connection);
// The same form with an empty password text: every reply of the server uses
// it, so the stored password hash never leaves the server.
void packEmployeeWithoutPassword(const Employee &employee, WWWconnection &connection);
void unpackEmployee(Employee &employee, WWWconnection &connection);

// message, transDate, from, to, version.
void packEmpMsg(const EmpMsg &message, WWWconnection &connection);
void unpackEmpMsg(EmpMsg &message, WWWconnection &connection);
