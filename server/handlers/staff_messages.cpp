/*
 * Decides who may read a staff message, and counts an employee's new messages with a single SQL
 * count.
 */
#include "server/handlers/staff_messages.h"

#include "common/db/sql_statement.h"

// Employee 0 sees nothing; a `to` of 0 addresses everybody.
bool messageVisibleTo(const EmpMsg &message, std::int32_t employee) {
    return employee != 0 && (message.from == employee || message.to == employee || message.to == 0);
}

std::int32_t newMessageCount(zelboDatabase &db, const Employee &employee) {
    SqlStatement count(db, "SELECT count(*) FROM EmpMsg WHERE \"transDate\" > ? AND (\"to\" = 0 OR \"to\" = ?)");
    count.bind(1, employee.messageDate).bind(2, employee.oid);
    return count.step() ? count.columnInt(0) : 0;
}
