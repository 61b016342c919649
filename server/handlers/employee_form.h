#pragma once
// The employee form of an Insert or Update "Employee", read before the
// request takes the database lock. A password is hashed only once every
// check of the request has passed, and without the lock: hashing is slow on
// purpose and takes 64 MiB, which a refused request must not cost.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

#include <functional>
#include <optional>
#include <string>

class zelboDatabase;

struct EmployeeForm {
    Employee employee;   // its password as sent until hashed; an empty one stays empty
    std::string refusal; // set when the id or password is too long: the password is dropped
    bool passwordHashed = false;
    bool checksPassed = false;  // the request stopped before storing, to hash first

    // True while the form carries a password that has not been hashed yet.
    bool awaitsHash() const { return !employee.password.empty() && !passwordHashed; }
};

EmployeeForm readEmployeeForm(WWWconnection &connection);

// Runs `change`, the request under the database lock. When the insert or
// update of the employee found every check passed but stopped because the
// password awaits its hash, the password is hashed outside the lock and
// `change` runs once more: that run checks everything again, then stores.
void runEmployeeChange(zelboDatabase &database, std::optional<EmployeeForm> &form,
                       const std::function<void()> &change);
