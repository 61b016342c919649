#pragma once
// Update of master records, staff messages and the label settings, guarded
// by their version byte: the request must carry the stored version, and a
// stored change raises it by one (127 is followed by -128). Each returns the
// reply status: Ok, Refused (the rule or the sender check), VersionMismatch
// or NotFound. Nothing is stored unless the status is Ok.
#include "server/handlers/change_request.h"
#include "server/handlers/employee_form.h"

#include <cstdint>
#include <limits>
#include <optional>

// Never sent: the handler answers Refused with the out-of-range text.
inline constexpr std::int32_t amountOutOfRange = std::numeric_limits<std::int32_t>::min();

std::int32_t updateBranch(ChangeRequest &request, std::int32_t key);
std::int32_t updateCustomer(ChangeRequest &request, std::int32_t key);
std::int32_t updateCustomerCategory(ChangeRequest &request, std::int32_t key);
std::int32_t updateProductCategory(ChangeRequest &request, std::int32_t key);
std::int32_t updateSupplier(ChangeRequest &request, std::int32_t key);
// Only its sender changes a message; the sender and time stay as stored.
std::int32_t updateEmpMsg(ChangeRequest &request, std::int32_t key);
// Quantities and the average cost stay as stored; of each branch row (one
// form per stored row follows the product's) only the minimum stock changes.
// A purchase cost beyond what the system can show gives `amountOutOfRange`.
std::int32_t updateProduct(ChangeRequest &request, std::int32_t key);
// The key is ignored: there is one label settings record.
std::int32_t updateBarcodeSetup(ChangeRequest &request);
// `form` is the employee form, read before the request took the database
// lock. An empty password keeps the stored one; the time up to which the
// employee has read messages stays as stored. Refused when the stored or the
// sent record holds a right the session's employee lacks, or the sent id is
// taken or reserved. A form whose password awaits its hash is only checked:
// with every check passed it is marked `checksPassed` and nullopt returned
// (see runEmployeeChange).
std::optional<std::int32_t> updateEmployee(ChangeRequest &request, std::int32_t key, EmployeeForm &form);
