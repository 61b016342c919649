/*
 * Answers the message list of the session's own employee. It reads a date range, a condition and a
 * start, then builds the WHERE from the dates, the employee's involvement and the client's
 * condition. It writes a page of messages newest first, followed by the staff who are logged in.
 * Before the page is written, listing stamps the employee's messageDate with the current date and
 * time.
 */
#include "server/list/list_tables.h"

#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/list/list_lookup.h"
#include "server/list/list_request.h"
#include "server/list/list_texts.h"
#include "server/session/server_events.h"

namespace {

// Messages the employee sent or received personally, and with `broadcasts`
// also those sent to everybody.
SqlQuery involving(std::int32_t employee, bool broadcasts) {
    SqlQuery fragment;
    // Values bind in the order of their ? marks, and the broadcast test has none, so it can sit
    // between them: for employee 7 with broadcasts this reads (t."from" = 7 OR t."to" = 0 OR
    // t."to" = 7).
    fragment.append("(t.\"from\" = ?", std::int64_t{employee});
    if (broadcasts) fragment.append(" OR t.\"to\" = 0");
    fragment.append(" OR t.\"to\" = ?)", std::int64_t{employee});
    return fragment;
}

// Up to and including the first line feed.
std::string firstLine(const std::string &message) {
    // For "hi\nthere" this gives "hi\n", and a message with no feed is returned whole.
    const auto feed = message.find('\n');
    return feed == std::string::npos ? message : message.substr(0, feed + 1);
}

void putStaffLoggedIn(WWWconnection &connection) {
    // Each logged-in row gives its oid and name, and the end mark closes the list.
    for (const LoginRow &row : serverLogins().snapshot()) {
        putText(connection, oidText(row.oid));
        putText(connection, row.name);
    }
    putEndMark(connection);
}

void markRead(zelboDatabase &database, std::int32_t employee) {
    SqlStatement update(database, "UPDATE \"Employee\" SET \"messageDate\" = ? WHERE oid = ?");
    update.bindAll(currentDateTime(), employee).run();
}

}  // namespace

// The messages are always those of the session's own employee: the number
// sent chooses only, by its sign, whether broadcasts are listed too.
void listMessages(WWWconnection &connection, zelboDatabase &database) {
    const std::int32_t requested = getInt32(connection);
    const std::int32_t from = getInt32(connection);
    const std::int32_t to = getInt32(connection);
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);

    // With no session the employee is 0; when no employee loads, the whole reply is one int32 0.
    const std::int32_t employee = connection.session.value_or(0);
    if (!loadRecord<Employee>(database, employee)) {
        putInt32(connection, 0);
        return;
    }
    const std::optional<SqlQuery> clientPart =
        translateClientCondition(connection, "EmpMsg", condition, ConditionForm::continuation);
    // A refused condition still sends the staff list after the empty page, and it leaves
    // messageDate unchanged.
    if (!clientPart) {
        putEmptyPage(connection);
        putStaffLoggedIn(connection);
        return;
    }
    markRead(database, employee);

    SqlQuery where = dateRange(from, to);
    // Only a positive number adds broadcasts; 0 and negative numbers list personal messages alone.
    appendCondition(where, involving(employee, requested > 0));
    appendCondition(where, *clientPart);
    putListPage(connection, database, {"EmpMsg", std::move(where), newestFirst}, start, [&](std::int32_t oid) {
        const std::optional<EmpMsg> message = loadRecord<EmpMsg>(database, oid);
        if (!message) return;
        putText(connection, oidText(message->oid));
        putInt32(connection, message->transDate);
        putText(connection, referencedText(database, "Employee", "name", message->from));
        // Recipient 0 marks a message sent to everybody, which is shown with a fixed text in place
        // of a name.
        putText(connection, message->to == 0 ? std::string("所有")
                                             : referencedText(database, "Employee", "name", message->to));
        // Only the first line of the message, with its feed, goes into the row.
        putText(connection, firstLine(message->message));
    });
    putStaffLoggedIn(connection);
}
