/*
 * Serves ChangePassword in two exclusive transactions with the slow password work between them.
 * The first reads the session's employee. The old password is verified and the new hash made with
 * no transaction held. The second re-reads the employee and stores the hash only if the stored
 * password is still the one that was verified. MarkedWrite wraps the whole request: its markStored
 * check comes before the update and its journal call after.
 */
#include "server/session/change_password_handler.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/login_limits.h"
#include "common/records/record_access.h"
#include "server/journal/marked_write.h"
#include "server/session/login_text_limits.h"
#include "server/session/password_hash.h"
#include "server/session/session_employee.h"

#include <string>

namespace {

// Status-only reply; returning 1 keeps the session going.
int answer(WWWconnection &connection, ReplyStatus status) {
    putInt32(connection, status);
    return 1;
}

// A refusal the employee can mend by typing again carries its reason after
// the status; clients that read the status alone are unaffected.
int refuseWithReason(WWWconnection &connection, const std::string &reason) {
    putInt32(connection, Refused);
    putText(connection, reason);
    return 1;
}

}  // namespace

int handleChangePassword(WWWconnection &connection, zelboDatabase &database) {
    const MarkedWrite marked(connection, ChangePassword);
    if (!receivePacket(connection)) return 1;
    if (!connection.session) return answer(connection, Refused);
    std::string oldPassword, newPassword;
    try {
        oldPassword = getText(connection);
        newPassword = getText(connection);
    } catch (const UnencodableText &) {
        return answer(connection, Refused);
    }
    // An empty new password gets the bare status, with no reason text.
    if (newPassword.empty()) return answer(connection, Refused);
    if (!passwordFits(newPassword)) return refuseWithReason(connection, passwordTooLongText());

    database.beginExclusive();
    const std::optional<Employee> before = sessionEmployee(database, connection);
    if (!before) return answer(connection, Refused);

    // Verifying and hashing are slow on purpose: neither holds the lock.
    database.commit();
    // A wrong old password is refused with a reason, because the employee can mend it by typing
    // again.
    if (!verifyPassword(before->password, oldPassword)) return refuseWithReason(connection, "舊密碼錯誤.");
    const std::string newHash = hashPassword(newPassword);

    database.beginExclusive();
    std::optional<Employee> employee = sessionEmployee(database, connection);
    // Comparing with the hash read before catches a password that another session changed while
    // this one held no lock. A record deleted meanwhile is refused too, as is a true markStored.
    if (!employee || employee->password != before->password || marked.markStored(database))
        return answer(connection, Refused);
    employee->password = newHash;
    employee->version = static_cast<std::int8_t>(employee->version + 1);
    updateRecord(database, *employee);
    marked.journal(database, "Employee", employee->oid, employee->oid);
    return answer(connection, Ok);
}
