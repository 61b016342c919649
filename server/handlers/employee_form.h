#pragma once
// The employee form of an Insert or Update "Employee", read before the
// request takes the database lock: hashing is slow on purpose.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

#include <string>

struct EmployeeForm {
    Employee employee;   // its password hashed; an empty one stays empty
    std::string refusal; // set when the id or password is too long: nothing was hashed
};

EmployeeForm readEmployeeForm(WWWconnection &connection);
