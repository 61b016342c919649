/*
 * Stores one new record of the table the request names. handleInsert reads the table name, and for
 * "Employee" also the employee form, before the lock is taken. It then hands insertRecord to
 * runEmployeeChange. insertRecord opens the transaction, then checks the session's employee and
 * its right, any refusal found in the employee form, and the write mark. It then calls the table's
 * own insert from master_inserts or document_inserts, and finally lets the mark journal the write.
 */
#include "server/handlers/insert_handler.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/employee_forms.h"
#include "server/core/request_access.h"
#include "server/handlers/document_inserts.h"
#include "server/handlers/document_tables.h"
#include "server/handlers/employee_form.h"
#include "server/handlers/employee_rights.h"
#include "server/handlers/master_inserts.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/journal/marked_write.h"
#include "server/session/session_employee.h"

#include <optional>
#include <string>

namespace {

// A refusal of the whole request: no employee, no right, or no such table.
int refuse(WWWconnection &connection, zelboDatabase &database, const std::string &table) {
    // Tables whose refused reply includes a text get the no-right text, so the client reads the
    // reply in the shape it expects; the others get a bare refusal.
    if (refusalCarriesText(table)) return refuseWithText(connection, database, noRightText);
    return refuseAll(connection, database);
}

// Runs on the database's writing thread.
int insertRecord(WWWconnection &connection, zelboDatabase &database, const std::string &table,
                 std::optional<EmployeeForm> &newEmployee, const MarkedWrite &marked) {
    // The transaction is opened before any check, so every return below, refusals included, comes
    // after it.
    beginTransaction(database, Insert);

    // The acting employee is looked up from the connection on each request. Without one, or
    // without the insert right on this table, the whole request is refused.
    const std::optional<Employee> actor = sessionEmployee(database, connection);
    if (!actor || !mayChange(*actor, table, RecordChange::insert)) return refuse(connection, database, table);
    // A refusal found while the form was read, before the lock, is only answered now, after the
    // rights check.
    if (newEmployee && !newEmployee->refusal.empty()) return refuseWithText(connection, database, newEmployee->refusal);
    // When markStored reports true, the request is refused as a whole and no table insert runs.
    if (marked.markStored(database)) return refuse(connection, database, table);
    ChangeRequest request{connection, database, *actor};

    // An "Employee" table always has newEmployee set by handleInsert, so the dereference has a
    // form. An unknown name answers Refused directly rather than through refuse.
    if (table == "Branch") insertBranch(request);
    else if (table == "Customer") insertCustomer(request);
    else if (table == "CustomerCategory") insertCustomerCategory(request);
    else if (table == "Employee") insertEmployee(request, *newEmployee);
    else if (table == "EmpMsg") insertEmpMsg(request);
    else if (table == "Product") insertProduct(request);
    else if (table == "ProductCategory") insertProductCategory(request);
    else if (table == "Stock") insertStock(request);
    else if (table == "Supplier") insertSupplier(request);
    else if (table == "PO") insertPO(request);
    else if (table == "SO") insertSO(request);
    else if (table == "Shift") insertShift(request);
    else answer(connection, Refused);
    // Reached after every dispatch, including inner refusals; whether anything is journalled is
    // left to journalIfStored, with key 0 and the acting employee's oid.
    marked.journalIfStored(database, connection, table, 0, actor->oid);
    return 1;
}

}  // namespace

int handleInsert(WWWconnection &connection, zelboDatabase &database) {
    const MarkedWrite marked(connection, Insert);
    // A packet that fails to arrive ends the request with 1 and no answer.
    if (!receivePacket(connection)) return 1;
    const std::string table = getText(connection);
    std::optional<EmployeeForm> newEmployee;
    if (table == "Employee") newEmployee = readEmployeeForm(connection);
    int keep = 1;
    // keep starts at 1, so the handler still returns 1 if runEmployeeChange does not call the
    // lambda.
    runEmployeeChange(database, newEmployee,
                      [&] { keep = insertRecord(connection, database, table, newEmployee, marked); });
    return keep;
}

