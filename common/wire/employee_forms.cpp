/*
 * Writes and reads employee records and staff messages. Both employee packers share one field
 * sequence through packEmployeeWith and differ only in the password text. unpackEmployee therefore
 * reads either form the same way. The message form is a separate, shorter sequence ending in
 * version.
 */
#include "common/wire/employee_forms.h"

#include "common/protocol/wire_values.h"

#include <string_view>

namespace {

// The password is passed in separately so one field order serves both the full form and the form
// with an empty password.
void packEmployeeWith(const Employee &employee, std::string_view password,
                      WWWconnection &connection) {
    putText(connection, employee.id);
    putText(connection, employee.name);
    putText(connection, password);
    putText(connection, employee.remark);
    putText(connection, employee.email);
    putText(connection, employee.telephone);
    putInt32(connection, employee.branch);
    putInt32(connection, employee.permission);
    putInt32(connection, employee.insertPermission);
    putInt32(connection, employee.updatePermission);
    putInt32(connection, employee.deletePermission);
    putInt32(connection, employee.hdsn);
    putInt8(connection, employee.version);
}

}  // namespace

void packEmployee(const Employee &employee, WWWconnection &connection) {
    packEmployeeWith(employee, employee.password, connection);
}

void packEmployeeWithoutPassword(const Employee &employee, WWWconnection &connection) {
    // {} is an empty string_view, so the password slot is still written as an empty text and the
    // fields after it stay in step.
    packEmployeeWith(employee, {}, connection);
}

void unpackEmployee(Employee &employee, WWWconnection &connection) {
    employee.id = getText(connection);
    employee.name = getText(connection);
    // A form packed without a password unpacks to an empty password here, replacing whatever the
    // record held.
    employee.password = getText(connection);
    employee.remark = getText(connection);
    employee.email = getText(connection);
    employee.telephone = getText(connection);
    employee.branch = getInt32(connection);
    employee.permission = getInt32(connection);
    employee.insertPermission = getInt32(connection);
    employee.updatePermission = getInt32(connection);
    employee.deletePermission = getInt32(connection);
    employee.hdsn = getInt32(connection);
    employee.version = getInt8(connection);
}

void packEmpMsg(const EmpMsg &message, WWWconnection &connection) {
    putText(connection, message.message);
    putInt32(connection, message.transDate);
    putInt32(connection, message.from);
    putInt32(connection, message.to);
    putInt8(connection, message.version);
}

void unpackEmpMsg(EmpMsg &message, WWWconnection &connection) {
    // The message text comes first, then its date and the from and to references.
    message.message = getText(connection);
    message.transDate = getInt32(connection);
    message.from = getInt32(connection);
    message.to = getInt32(connection);
    message.version = getInt8(connection);
}
