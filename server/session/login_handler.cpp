/*
 * Serves Login. It checks the protocol version, reads the computer identity, id and password, then
 * looks up the employee and their login right in one transaction. It verifies the password with no
 * transaction held, and re-reads the record in a second transaction to make sure nothing it relied
 * on changed meanwhile. On success it writes the reply, binds the session to the employee and adds
 * a row to the process-wide login list, which passes the change to the server observer. Only
 * refusals for an id that exists are logged.
 */
#include "server/session/login_handler.h"

#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/records/rights_held.h"
#include "common/wire/employee_forms.h"
#include "server/core/request_access.h"
#include "server/session/company_name.h"
#include "server/session/date_time_text.h"
#include "server/session/password_hash.h"
#include "server/session/server_events.h"

#include <optional>
#include <string>

namespace {

constexpr std::int32_t loginRight = 1;  // bit 0 of `permission`

// Needs the login right among the rights in force, and an hdsn that is either 0, meaning any
// computer, or equal to the computer identity the client sent.
bool mayLogInFrom(const Employee &employee, std::int32_t computer) {
    return (withRightsInForce(employee).permission & loginRight) != 0 &&
           (employee.hdsn == 0 || employee.hdsn == computer);
}

std::optional<Employee> findEmployee(zelboDatabase &database, const std::string &id) {
    // If several employees share an id, the one with the lowest oid is used.
    SqlStatement find(database, "SELECT oid FROM Employee WHERE id = ? ORDER BY oid LIMIT 1");
    find.bind(1, id);
    if (!find.step()) return std::nullopt;
    return loadRecord<Employee>(database, find.columnInt(0));
}

int refuse(WWWconnection &connection) {
    putInt32(connection, Refused);
    return 1;
}

int refuseKnownId(WWWconnection &connection, const std::string &id) {
    // The id is logged as received; serverLog escapes its control characters.
    serverLog(dateTimeText(currentDateTime()) + " 登入失敗: " + id + " IP: " + peerAddress(connection));
    return refuse(connection);
}

}  // namespace

int handleLogin(WWWconnection &connection, zelboDatabase &database) {
    if (!receivePacket(connection)) return 1;
    if (getInt32(connection) != protocolVersion) {
        putInt32(connection, VersionMismatch);
        return 1;
    }
    const std::int32_t computer = getInt32(connection);
    std::string id, password;
    try {
        id = getText(connection);
        password = getText(connection);
    } catch (const UnencodableText &) {
        return refuse(connection);  // no employee can have such an id or password
    }

    beginTransaction(database, Login);
    const std::optional<Employee> candidate = findEmployee(database, id);
    // An unknown id is refused without a log line.
    if (!candidate) return refuse(connection);
    if (!mayLogInFrom(*candidate, computer)) return refuseKnownId(connection, id);

    // The hash is slow on purpose: verify it without holding up every other
    // session, then make sure the record did not change in the meantime.
    database.commit();
    if (!verifyPassword(candidate->password, password)) return refuseKnownId(connection, id);
    beginTransaction(database, Login);
    const std::optional<Employee> employee = loadRecord<Employee>(database, candidate->oid);
    // A deleted record, or a changed id or password hash, refuses. The rights are checked again
    // against the fresh record.
    if (!employee || employee->id != candidate->id || employee->password != candidate->password ||
        !mayLogInFrom(*employee, computer))
        return refuseKnownId(connection, id);

    putInt32(connection, employee->oid);
    packEmployeeWithoutPassword(*employee, connection);
    // The company name comes last, after the employee's wire form.
    putText(connection, companyName(database));

    // A repeated Login on the same connection replaces the earlier one.
    connection.session = employee->oid;
    // The connection's address is the registry key, the same key Logout removes.
    serverLogins().add(&connection, LoginRow{employee->oid, dateTimeText(currentDateTime()), employee->name,
                                            peerAddress(connection)});
    return 1;
}
