/*
 * Inserts one record of a master table, a staff message or a stock adjustment. Each insert unpacks
 * the form from the connection and stamps the fields the server owns, such as the session's
 * employee and the server's clock. Most inserts then go through storeNew: checkInsert, then
 * insertRecord, then the new oid written as int32. Employee, product and adjustment inserts do
 * their own checks because they refuse with a text, read further rows, or stop before storing. A
 * stored branch is followed by a row in every product, and a stored message by the sender's read
 * time.
 */
#include "server/handlers/master_inserts.h"

#include "common/core/amount_bounds.h"
#include "common/core/date_time.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/records/rights_held.h"
#include "common/wire/record_forms.h"
#include "server/handlers/product_rows.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/postings/stock_adjustment.h"
#include "server/rules/master_rules.h"

#include <cmath>
#include <vector>

namespace {

// Rule, store, answer the oid; false (and Refused answered) when the rule
// refuses. The rules refuse before they change anything.
template <class T>
bool storeNew(ChangeRequest &request, T &record) {
    // A refusing rule answers through refuseAll and insertRecord is never reached, so nothing is
    // stored.
    if (!checkInsert(request.db, record)) {
        refuseAll(request.connection, request.db);
        return false;
    }
    putInt32(request.connection, insertRecord(request.db, record));
    return true;
}

// For tables with no server-owned fields to stamp: unpack, then storeNew.
template <class T, class Unpack>
void insertPlain(ChangeRequest &request, Unpack unpack) {
    T record;
    unpack(record, request.connection);
    storeNew(request, record);
}

// The rows of the request, each read whole before any is checked.
std::vector<BranchInfo> readRows(WWWconnection &connection) {
    std::vector<BranchInfo> rows;
    // The count comes from the wire; zero or a negative count gives no rows. Each row is emplaced
    // first and then unpacked in place.
    const std::int32_t count = getInt32(connection);
    for (std::int32_t i = 0; i < count; ++i) unpackBranchInfo(rows.emplace_back(), connection);
    return rows;
}

// The total over the rows, or false when it leaves int32.
bool sumOfRows(const std::vector<BranchInfo> &rows, std::int32_t &total) {
    // Summed in 64 bits: two rows of 2,000,000,000 give 4,000,000,000, which does not fit int32,
    // so the product is refused instead of its quantity wrapping.
    std::int64_t sum = 0;
    for (const BranchInfo &row : rows) sum += row.quantity;
    if (sum < INT32_MIN || sum > INT32_MAX) return false;
    total = static_cast<std::int32_t>(sum);
    return true;
}

}  // namespace

void insertBranch(ChangeRequest &request) {
    Branch branch;
    unpackBranch(branch, request.connection);
    // Product rows for the branch are added only once the branch was actually stored.
    if (storeNew(request, branch)) addBranchToEveryProduct(request.db, branch.oid);
}

void insertCustomer(ChangeRequest &request) {
    Customer customer;
    unpackCustomer(customer, request.connection);
    // The form's employee is overwritten by the session's employee, whatever the client sent.
    customer.employee = request.actor.oid;
    storeNew(request, customer);
}

void insertCustomerCategory(ChangeRequest &request) { insertPlain<CustomerCategory>(request, unpackCustomerCategory); }

void insertProductCategory(ChangeRequest &request) { insertPlain<ProductCategory>(request, unpackProductCategory); }

void insertSupplier(ChangeRequest &request) {
    Supplier supplier;
    unpackSupplier(supplier, request.connection);
    supplier.employee = request.actor.oid;
    storeNew(request, supplier);
}

void insertEmpMsg(ChangeRequest &request) {
    EmpMsg message;
    unpackEmpMsg(message, request.connection);
    message.from = request.actor.oid;
    // The message time is the server's clock, not the client's.
    message.transDate = currentDateTime();
    if (!storeNew(request, message)) return;
    // The sender has read everything up to its own message.
    Employee sender = request.actor;
    // The sender is written straight with updateRecord, without the version raise the versioned
    // updates make.
    sender.messageDate = message.transDate;
    updateRecord(request.db, sender);
}

void insertEmployee(ChangeRequest &request, EmployeeForm &form) {
    Employee &employee = form.employee;
    // nullptr: a new employee has no stored record whose rights could also be compared.
    if (!mayStoreEmployee(request.actor, nullptr, employee) || !checkInsert(request.db, employee)) {
        refuseAll(request.connection, request.db);
        return;
    }
    // Every check has passed here, but nothing is answered or stored yet; runEmployeeChange
    // decides what follows.
    if (form.awaitsHash()) {
        form.checksPassed = true;
        return;
    }
    // The new employee's read time starts now, so messages sent before it existed are not counted
    // as new for it.
    employee.messageDate = currentDateTime();
    putInt32(request.connection, insertRecord(request.db, employee));
}

void insertProduct(ChangeRequest &request) {
    Product product;
    unpackProduct(product, request.connection);
    product.employee = request.actor.oid;
    product.lastUpdate = currentDateTime();
    // A non-finite or negative average cost becomes 0 before the range check, so such a value is
    // never refused.
    if (!std::isfinite(product.averageCost) || product.averageCost < 0) product.averageCost = 0;
    if (!amountFits(product.purchaseCost) || !amountFits(product.averageCost)) {
        refuseWithText(request.connection, request.db, outOfRangeText);
        return;
    }
    // A refusal here returns before the branch rows are read from the connection.
    if (!checkInsert(request.db, product)) {
        refuseAll(request.connection, request.db);
        return;
    }
    // Example: branches 1, 2 and 3, with rows sent for 2 (quantity 5) and then 1 (quantity 3). The
    // stored rows are 2, 1, 3, with 3 at 0, and the product's quantity is 8.
    const std::vector<BranchInfo> sent = readRows(request.connection);
    if (!completeProductRows(request.db, sent, product.branchInfos) ||
        !sumOfRows(product.branchInfos, product.quantity)) {
        refuseAll(request.connection, request.db);
        return;
    }
    putInt32(request.connection, insertRecord(request.db, product));
}

void insertStock(ChangeRequest &request) {
    Stock adjustment;
    unpackStock(adjustment, request.connection);
    adjustment.employee = request.actor.oid;
    adjustment.cancel = false;
    // Beside the named shortage, a line beyond the allowed amount range gets its own line text.
    if (const PostingResult posted = checkInsert(request.db, adjustment); !posted) {
        // The shortage is named; a missing product or branch is Refused alone.
        if (posted.refusal == PostingRefusal::shortage)
            refuseWithText(request.connection, request.db, saleShortageText(posted));
        else if (posted.refusal == PostingRefusal::outOfRange)
            refuseWithText(request.connection, request.db, lineRefusalText(posted));
        else
            refuseAll(request.connection, request.db);
        return;
    }
    putInt32(request.connection, insertRecord(request.db, adjustment));
}
