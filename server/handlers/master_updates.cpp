/*
 * Versioned updates of master records, staff messages and the label settings, all through
 * updateVersioned. updateVersioned loads the stored record by key, copies it and lays the form
 * over the copy. It then compares versions, restores the oid and applies the table's keep. After
 * that come checkUpdate, the version raise and updateRecord. The table functions differ only in
 * their fill and keep. A message is first checked for its sender, the label settings find their
 * single record, and an employee whose password awaits its hash stops after the checks.
 */
#include "server/handlers/master_updates.h"

#include "common/core/amount_bounds.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/records/rights_held.h"
#include "common/wire/record_forms.h"
#include "server/handlers/product_rows.h"
#include "server/rules/master_rules.h"

#include <type_traits>

namespace {

// The versioned update: `fill` puts the request's values over a copy of the
// stored record, `keep` restores what the request must not change; a `keep`
// that returns a status other than Ok stops the update with that status.
// With `store` false the update is only checked: Ok means it would be stored.
template <class T, class Fill, class Keep>
std::int32_t updateVersioned(ChangeRequest &request, std::int32_t key, Fill fill, Keep keep, bool store = true) {
    T stored;
    // NotFound returns before fill runs, so the form is left unread on the connection.
    if (!loadRecord(request.db, key, stored)) return NotFound;
    T record = stored;
    fill(record);
    // The version compared is the one fill left in the copy. With stored version 5 and a form
    // carrying 4, the reply is VersionMismatch and nothing is stored.
    if (record.version != stored.version) return VersionMismatch;
    // The oid is restored after fill so that a form cannot redirect the update to another record.
    record.oid = stored.oid;
    // Only a keep returning int32, as updateProduct's and updateEmployee's do, can stop the
    // update; a keep returning nothing just adjusts the record.
    if constexpr (std::is_same_v<decltype(keep(record, stored)), std::int32_t>) {
        if (const std::int32_t status = keep(record, stored); status != Ok) return status;
    } else {
        keep(record, stored);
    }
    // The rule sees the record as keep left it.
    if (!checkUpdate(request.db, record)) return Refused;
    // A check-only run returns Ok without raising the version or writing anything.
    if (!store) return Ok;
    record.version = nextVersion(stored.version);
    updateRecord(request.db, record);
    return Ok;
}

template <class T>
auto fromForm(ChangeRequest &request, void (*unpack)(T &, WWWconnection &)) {
    // The lambda holds request by reference and must be called while the request still exists.
    return [&request, unpack](T &record) { unpack(record, request.connection); };
}

template <class T>
void keepNothingMore(T &, const T &) {}

// Suppliers, customers and products are saved by the session's employee.
template <class T>
auto savedByActor(ChangeRequest &request) {
    return [&request](T &record, const T &) { record.employee = request.actor.oid; };
}

}  // namespace

std::int32_t updateBranch(ChangeRequest &request, std::int32_t key) {
    return updateVersioned<Branch>(request, key, fromForm(request, unpackBranch), keepNothingMore<Branch>);
}

std::int32_t updateCustomer(ChangeRequest &request, std::int32_t key) {
    return updateVersioned<Customer>(request, key, fromForm(request, unpackCustomer), savedByActor<Customer>(request));
}

std::int32_t updateCustomerCategory(ChangeRequest &request, std::int32_t key) {
    return updateVersioned<CustomerCategory>(request, key, fromForm(request, unpackCustomerCategory),
                                             keepNothingMore<CustomerCategory>);
}

std::int32_t updateProductCategory(ChangeRequest &request, std::int32_t key) {
    return updateVersioned<ProductCategory>(request, key, fromForm(request, unpackProductCategory),
                                            keepNothingMore<ProductCategory>);
}

std::int32_t updateSupplier(ChangeRequest &request, std::int32_t key) {
    return updateVersioned<Supplier>(request, key, fromForm(request, unpackSupplier), savedByActor<Supplier>(request));
}

std::int32_t updateEmpMsg(ChangeRequest &request, std::int32_t key) {
    EmpMsg stored;
    if (!loadRecord(request.db, key, stored)) return NotFound;
    // The sender check runs before the form is read, so a refused message update leaves its form
    // unread.
    if (stored.from != request.actor.oid) return Refused;
    return updateVersioned<EmpMsg>(request, key, fromForm(request, unpackEmpMsg), [](EmpMsg &message, const EmpMsg &old) {
        message.from = old.from;
        message.transDate = old.transDate;
    });
}

std::int32_t updateProduct(ChangeRequest &request, std::int32_t key) {
    // keep runs after the version check, so on a mismatch the branch-row forms are not read. For
    // each row the filled product holds, one BranchInfo form is read and only its bound is taken.
    // The purchase cost is checked after all rows are read.
    return updateVersioned<Product>(request, key, fromForm(request, unpackProduct), [&](Product &product, const Product &old) {
        product.quantity = old.quantity;
        product.averageCost = old.averageCost;
        product.employee = request.actor.oid;
        for (BranchInfo &row : product.branchInfos) {
            BranchInfo sent;
            unpackBranchInfo(sent, request.connection);
            row.bound = sent.bound;
        }
        return amountFits(product.purchaseCost) ? std::int32_t{Ok} : amountOutOfRange;
    });
}

std::int32_t updateBarcodeSetup(ChangeRequest &request) {
    BarcodeSetup first;
    // The first record loadSingle finds supplies the key; without one the reply is NotFound.
    if (!loadSingle(request.db, first)) return NotFound;
    return updateVersioned<BarcodeSetup>(request, first.oid, fromForm(request, unpackBarcodeSetup),
                                         keepNothingMore<BarcodeSetup>);
}

std::optional<std::int32_t> updateEmployee(ChangeRequest &request, std::int32_t key, EmployeeForm &form) {
    const Employee &sent = form.employee;
    // fill replaces the whole copy with the sent employee, so the version compared is the sent one
    // and the oid is restored afterwards.
    const auto fill = [&sent](Employee &record) { record = sent; };
    const Employee &actor = request.actor;
    const auto keep = [&](Employee &employee, const Employee &old) {
        // Passing the stored record lets mayStoreEmployee weigh both the old and the new rights.
        if (!mayStoreEmployee(actor, &old, employee)) return std::int32_t{Refused};
        employee.messageDate = old.messageDate;
        if (sent.password.empty()) employee.password = old.password;
        return std::int32_t{Ok};
    };
    const bool store = !form.awaitsHash();
    const std::int32_t status = updateVersioned<Employee>(request, key, fill, keep, store);
    // A non-Ok status, or Ok after storing, is returned as is; only a check-only run that passed
    // is marked and gives nullopt.
    if (status != Ok || store) return status;
    form.checksPassed = true;
    return std::nullopt;
}
