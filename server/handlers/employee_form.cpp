/*
 * Reads the employee form outside the lock, and runs the change twice when a password must be
 * hashed between the two runs.
 */
#include "server/handlers/employee_form.h"

#include "common/db/zelbo_database.h"
#include "common/wire/employee_forms.h"
#include "server/session/login_text_limits.h"
#include "server/session/password_hash.h"

EmployeeForm readEmployeeForm(WWWconnection &connection) {
    EmployeeForm form;
    unpackEmployee(form.employee, connection);
    // A too-long id or password gives a refusal and drops the password, so it is never hashed.
    if (const auto refusal = employeeLoginRefusal(form.employee)) {
        form.refusal = *refusal;
        form.employee.password.clear();
    }
    return form;
}

void runEmployeeChange(zelboDatabase &database, std::optional<EmployeeForm> &form,
                       const std::function<void()> &change) {
    // The first run checks everything; a form that passed and awaits a hash is hashed outside the
    // lock, then changed again.
    database.runChange(change);
    if (!form || !form->checksPassed || !form->awaitsHash()) return;
    form->employee.password = hashPassword(form->employee.password);
    form->passwordHashed = true;
    database.runChange(change);
}
