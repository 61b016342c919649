/*
 * Handles the Update request. handleUpdate reads the table, the key and, for an employee, the
 * form, then hands updateRecord to runEmployeeChange. updateRecord opens the transaction and
 * checks the session's employee and right, then any refusal carried by the form, then a repeated
 * save mark, in that order. It then dispatches by table name to that table's update, which writes
 * its own answer, and finally journals the write when the answer says it went in.
 */
#include "server/handlers/update_handler.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/employee_forms.h"
#include "server/core/request_access.h"
#include "server/handlers/document_tables.h"
#include "server/handlers/document_updates.h"
#include "server/handlers/employee_form.h"
#include "server/handlers/employee_rights.h"
#include "server/handlers/master_updates.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/journal/marked_write.h"
#include "server/session/session_employee.h"

#include <optional>
#include <string>

namespace {

// Tables for which refusalCarriesText holds get cannotChangeText after Refused; the others get
// Refused alone. Both paths roll back.
int refuse(WWWconnection &connection, zelboDatabase &database, const std::string &table) {
    if (refusalCarriesText(table)) return refuseWithText(connection, database, cannotChangeText);
    return refuseAll(connection, database);
}

// No answer while the update waits for its password's hash (the request
// runs again once it is hashed).
void answerEmployeeUpdate(ChangeRequest &request, std::int32_t key, EmployeeForm &form) {
    if (const std::optional<std::int32_t> status = updateEmployee(request, key, form))
        answer(request.connection, *status);
}

// updateProduct's amountOutOfRange becomes a rolled-back refusal with outOfRangeText; any other
// status is written as it stands.
int answerProductUpdate(WWWconnection &connection, zelboDatabase &database, std::int32_t status) {
    if (status == amountOutOfRange) return refuseWithText(connection, database, outOfRangeText);
    return answer(connection, status);
}

// Runs on the database's writing thread.
int updateRecord(WWWconnection &connection, zelboDatabase &database, const std::string &table, std::int32_t key,
                 std::optional<EmployeeForm> &sentEmployee, const MarkedWrite &marked) {
    beginTransaction(database, Update);

    const std::optional<Employee> actor = sessionEmployee(database, connection);
    if (!actor || !mayChange(*actor, table, RecordChange::update)) return refuse(connection, database, table);
    if (sentEmployee && !sentEmployee->refusal.empty()) return refuseWithText(connection, database, sentEmployee->refusal);
    // A mark already in the journal means this attempt repeats a committed write. Refusing it
    // leaves the earlier answer as the only one.
    if (marked.markStored(database)) return refuse(connection, database, table);
    ChangeRequest request{connection, database, *actor, marked.continued()};

    // PO and SO write their answers themselves; every other branch writes the status its update
    // returns. Shift, Stock and unknown names fall through to Refused.
    if (table == "PO") updatePO(request, key);
    else if (table == "SO") updateSO(request, key);
    else if (table == "Branch") answer(connection, updateBranch(request, key));
    else if (table == "Customer") answer(connection, updateCustomer(request, key));
    else if (table == "CustomerCategory") answer(connection, updateCustomerCategory(request, key));
    else if (table == "Employee") answerEmployeeUpdate(request, key, *sentEmployee);
    else if (table == "EmpMsg") answer(connection, updateEmpMsg(request, key));
    else if (table == "Product") answerProductUpdate(connection, database, updateProduct(request, key));
    else if (table == "ProductCategory") answer(connection, updateProductCategory(request, key));
    else if (table == "Supplier") answer(connection, updateSupplier(request, key));
    else if (table == "BarcodeSetup") answer(connection, updateBarcodeSetup(request));
    else answer(connection, Refused);
    // The label settings are one record without an oid.
    marked.journalIfStored(database, connection, table, table == "BarcodeSetup" ? 0 : key, actor->oid);
    return 1;
}

}  // namespace

int handleUpdate(WWWconnection &connection, zelboDatabase &database) {
    // Built before the packet is read, so the session's mark is taken even when receiving fails. A
    // failed receive then returns without an answer, and the mark is gone.
    const MarkedWrite marked(connection, Update);
    if (!receivePacket(connection)) return 1;
    const std::string table = getText(connection);
    const std::int32_t key = getInt32(connection);
    std::optional<EmployeeForm> sentEmployee;
    // Only an Employee update carries a form. It is read here so that runEmployeeChange gets it
    // before updateRecord runs.
    if (table == "Employee") sentEmployee = readEmployeeForm(connection);
    int keep = 1;
    runEmployeeChange(database, sentEmployee,
                      [&] { keep = updateRecord(connection, database, table, key, sentEmployee, marked); });
    return keep;
}

