#pragma once
// Insert of master records, staff messages and stock adjustments. Each reads
// the record's form, lets the table's rule (or, for an adjustment, its
// posting) accept it, stores it and answers the new oid; a refusal answers
// int32 -2 and stores nothing.
#include "server/handlers/change_request.h"
#include "server/handlers/employee_form.h"

void insertBranch(ChangeRequest &request);
void insertCustomer(ChangeRequest &request);
void insertCustomerCategory(ChangeRequest &request);
void insertEmpMsg(ChangeRequest &request);
void insertProduct(ChangeRequest &request);
void insertProductCategory(ChangeRequest &request);
void insertStock(ChangeRequest &request);
void insertSupplier(ChangeRequest &request);
// The employee form is read before the request takes the database lock.
// Refused when it holds a right the session's employee lacks or an id taken
// or reserved. A form whose password awaits its hash is only checked: it is
// marked `checksPassed` and nothing is answered (see runEmployeeChange).
void insertEmployee(ChangeRequest &request, EmployeeForm &form);
