#pragma once
// Who may read a staff message, and how many are new for an employee.
#include "common/records/master_records.h"

#include <cstdint>

class zelboDatabase;

// The sender, the receiver, and everybody for a message to everybody.
bool messageVisibleTo(const EmpMsg &message, std::int32_t employee);

// Messages sent after the employee's `messageDate` to everybody or to the
// employee.
std::int32_t newMessageCount(zelboDatabase &db, const Employee &employee);
