#pragma once
// Refusals of a login code or password longer than a Login can carry (see
// common/records/login_limits.h).
#include "common/records/master_records.h"

#include <optional>
#include <string>

// "密碼最多32個字." and "編號最多32個字.", with the current maxima.
std::string passwordTooLongText();
std::string employeeIdTooLongText();

// The refusal text for an employee form whose id or password is too long.
std::optional<std::string> employeeLoginRefusal(const Employee &form);
