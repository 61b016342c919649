#include "server/handlers/employee_form.h"

#include "common/wire/employee_forms.h"
#include "server/session/login_text_limits.h"
#include "server/session/password_hash.h"

EmployeeForm readEmployeeForm(WWWconnection &connection) {
    EmployeeForm form;
    unpackEmployee(form.employee, connection);
    if (const auto refusal = employeeLoginRefusal(form.employee)) {
        form.refusal = *refusal;
        form.employee.password.clear();
        return form;
    }
    if (!form.employee.password.empty()) form.employee.password = hashPassword(form.employee.password);
    return form;
}
