/*
 * Handles the Delete request. handleDelete reads the table name and key from the packet, then
 * hands the rest to the database's writing thread. There deleteRecord opens a Delete transaction,
 * checks the session's employee and its remove right, checks the save mark, and picks a procedure
 * by table name. The record's number is read before the removal and given to the journal after it.
 * The int the chosen procedure's answer returns goes back to the caller.
 */
#include "server/handlers/delete_handler.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/core/request_access.h"
#include "server/handlers/employee_rights.h"
#include "server/handlers/record_removal.h"
#include "server/handlers/reply.h"
#include "server/journal/marked_write.h"
#include "server/journal/record_number.h"
#include "server/session/session_employee.h"

#include <optional>
#include <string>

namespace {

// A refusal says why when it can (a cancel is rolled back already).
int answerWithReason(WWWconnection &connection, const DeleteReply &reply) {
    // With no refusal text only the status is written; otherwise Refused is followed by the text,
    // so the client reads a text after -2.
    if (reply.refusal.empty()) return answer(connection, reply.status);
    putInt32(connection, Refused);
    putText(connection, reply.refusal);
    return 1;
}

int removeRecord(ChangeRequest &request, const std::string &table, std::int32_t key) {
    WWWconnection &connection = request.connection;
    // Documents and stock adjustments are cancelled, staff messages deleted. Every other name,
    // unknown ones included, goes to deleteMaster with the table name.
    if (table == "PO") return answerWithReason(connection, cancelPO(request, key));
    if (table == "SO") return answerWithReason(connection, cancelSO(request, key));
    if (table == "Shift") return answerWithReason(connection, cancelShift(request, key));
    if (table == "Stock") return answerWithReason(connection, cancelStock(request, key));
    if (table == "EmpMsg") return answer(connection, deleteEmpMsg(request, key));
    return answerWithReason(connection, deleteMaster(request, table, key));
}

// Runs on the database's writing thread.
int deleteRecord(WWWconnection &connection, zelboDatabase &database, const std::string &table, std::int32_t key,
                 const MarkedWrite &marked) {
    beginTransaction(database, Delete);

    const std::optional<Employee> actor = sessionEmployee(database, connection);
    // No stored employee for the session counts like a missing right: Refused, nothing removed.
    if (!actor || !mayChange(*actor, table, RecordChange::remove)) return answer(connection, Refused);
    // When markStored reports the mark as stored, the delete is refused before anything is
    // removed.
    if (marked.markStored(database)) return answer(connection, Refused);
    ChangeRequest request{connection, database, *actor};
    // Read before the record goes.
    std::string number = recordNumber(database, table, key);
    const int keep = removeRecord(request, table, key);
    // Runs whatever removeRecord answered, with the number read before the removal.
    marked.journalIfStored(database, connection, table, key, actor->oid, std::move(number));
    return keep;
}

}  // namespace

int handleDelete(WWWconnection &connection, zelboDatabase &database) {
    const MarkedWrite marked(connection, Delete);
    // A failed receive returns 1 without touching the database.
    if (!receivePacket(connection)) return 1;
    const std::string table = getText(connection);
    const std::int32_t key = getInt32(connection);
    // Stays 1 if runChange never calls the lambda.
    int keep = 1;
    // The body is read before runChange, so only the transaction runs on the writing thread.
    database.runChange([&] { keep = deleteRecord(connection, database, table, key, marked); });
    return keep;
}
