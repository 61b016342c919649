#include "server/handlers/update_handler.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/employee_forms.h"
#include "server/core/request_access.h"
#include "server/handlers/document_tables.h"
#include "server/handlers/document_updates.h"
#include "server/handlers/employee_rights.h"
#include "server/handlers/master_updates.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/session/password_hash.h"
#include "server/session/session_employee.h"

#include <optional>
#include <string>

namespace {

// Hashing is slow on purpose, so it happens before the request takes the
// database lock. An empty password stays empty: it keeps the stored one.
Employee readEmployeeForm(WWWconnection &connection) {
    Employee employee;
    unpackEmployee(employee, connection);
    if (!employee.password.empty()) employee.password = hashPassword(employee.password);
    return employee;
}

int refuse(WWWconnection &connection, zelboDatabase &database, const std::string &table) {
    if (refusalCarriesText(table)) return refuseWithText(connection, database, cannotChangeText);
    return refuseAll(connection, database);
}

}  // namespace

int handleUpdate(WWWconnection &connection, zelboDatabase &database) {
    if (!receivePacket(connection)) return 1;
    const std::string table = getText(connection);
    const std::int32_t key = getInt32(connection);
    std::optional<Employee> sentEmployee;
    if (table == "Employee") sentEmployee = readEmployeeForm(connection);
    beginTransaction(database, Update);

    const std::optional<Employee> actor = sessionEmployee(database, connection);
    if (!actor || !mayChange(*actor, table, RecordChange::update)) return refuse(connection, database, table);
    ChangeRequest request{connection, database, *actor};

    if (table == "PO") updatePO(request, key);
    else if (table == "SO") updateSO(request, key);
    else if (table == "Branch") answer(connection, updateBranch(request, key));
    else if (table == "Customer") answer(connection, updateCustomer(request, key));
    else if (table == "CustomerCategory") answer(connection, updateCustomerCategory(request, key));
    else if (table == "Employee") answer(connection, updateEmployee(request, key, *sentEmployee));
    else if (table == "EmpMsg") answer(connection, updateEmpMsg(request, key));
    else if (table == "Product") answer(connection, updateProduct(request, key));
    else if (table == "ProductCategory") answer(connection, updateProductCategory(request, key));
    else if (table == "Supplier") answer(connection, updateSupplier(request, key));
    else if (table == "BarcodeSetup") answer(connection, updateBarcodeSetup(request));
    else answer(connection, Refused);
    return 1;
}
