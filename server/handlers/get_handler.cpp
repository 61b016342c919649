/*
 * Answers the Get request: a name and a key read from one packet. After the name is read a Get
 * transaction opens and the key is read, then dispatch picks a reply by name. Most records answer
 * Ok then the packed record, or Refused when none has that key. A product adds its branch rows, a
 * sales order puts the current date-time where Ok goes, and the barcode setup ignores the key.
 * Messages are visible only to readers messageVisibleTo allows. The lookups BS, BP and
 * ProductShift and the message count answer in their own forms. handleGet always returns 1, even
 * after a failed receive.
 */
#include "server/handlers/get_handler.h"

#include "common/core/date_time.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/record_forms.h"
#include "server/core/request_access.h"
#include "server/handlers/product_lookups.h"
#include "server/handlers/staff_messages.h"
#include "server/session/session_employee.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct GetRequest {
    WWWconnection &connection;
    zelboDatabase &db;
    std::int32_t key;
};

template <class T, class Pack>
void replyRecord(GetRequest &request, Pack pack) {
    // Default-constructed and filled by loadRecord; on a miss nothing of it is sent.
    T record;
    if (!loadRecord(request.db, request.key, record)) {
        putInt32(request.connection, Refused);
        return;
    }
    putInt32(request.connection, Ok);
    pack(record, request.connection);
}

void replyProduct(GetRequest &request) {
    Product product;
    if (!loadRecord(request.db, request.key, product)) {
        putInt32(request.connection, Refused);
        return;
    }
    putInt32(request.connection, Ok);
    packProduct(product, request.connection);
    // The row count goes first, then each row preceded by its branch's name.
    putInt32(request.connection, static_cast<std::int32_t>(product.branchInfos.size()));
    for (const BranchInfo &row : product.branchInfos) {
        Branch branch;
        if (!loadRecord(request.db, row.branch, branch))
            throw std::runtime_error("product row names no branch (oid " + std::to_string(row.branch) + ")");
        putText(request.connection, branch.name);
        packBranchInfo(row, request.connection);
    }
}

void replySalesOrder(GetRequest &request) {
    SO order;
    if (!loadRecord(request.db, request.key, order)) {
        putInt32(request.connection, Refused);
        return;
    }
    // A found order answers the current date-time in place of Ok, then only its header.
    putInt32(request.connection, currentDateTime());
    packSOHeader(order, request.connection);
}

void replyBarcodeSetup(GetRequest &request) {
    BarcodeSetup setup;
    // The setup is the table's only record, so request.key plays no part.
    if (!loadSingle(request.db, setup)) {
        putInt32(request.connection, Refused);
        return;
    }
    putInt32(request.connection, Ok);
    packBarcodeSetup(setup, request.connection);
}

void replyMessage(GetRequest &request) {
    EmpMsg message;
    // Without a session the reader is 0. A message the reader may not see is answered like a
    // missing one.
    const std::int32_t reader = request.connection.session.value_or(0);
    if (!loadRecord(request.db, request.key, message) || !messageVisibleTo(message, reader)) {
        putInt32(request.connection, Refused);
        return;
    }
    putInt32(request.connection, Ok);
    packEmpMsg(message, request.connection);
}

void replyMessageCount(GetRequest &request) {
    const std::optional<Employee> reader = sessionEmployee(request.db, request.connection);
    // The count is given only for the session's own employee; any other key answers 0, not
    // Refused.
    putInt32(request.connection, reader && reader->oid == request.key ? newMessageCount(request.db, *reader) : 0);
}

void dispatch(const std::string &name, GetRequest &request) {
    if (name == "Branch") replyRecord<Branch>(request, packBranch);
    else if (name == "Customer") replyRecord<Customer>(request, packCustomer);
    else if (name == "CustomerCategory") replyRecord<CustomerCategory>(request, packCustomerCategory);
    else if (name == "Employee") replyRecord<Employee>(request, packEmployeeWithoutPassword);
    else if (name == "EmpMsg") replyMessage(request);
    else if (name == "PO") replyRecord<PO>(request, packPOHeader);
    else if (name == "Product") replyProduct(request);
    else if (name == "ProductCategory") replyRecord<ProductCategory>(request, packProductCategory);
    else if (name == "Shift") replyRecord<Shift>(request, packShiftHeader);
    else if (name == "Stock") replyRecord<Stock>(request, packStock);
    else if (name == "Supplier") replyRecord<Supplier>(request, packSupplier);
    else if (name == "SO") replySalesOrder(request);
    else if (name == "BarcodeSetup") replyBarcodeSetup(request);
    else if (name == "BS") replyBarcodeLookup(request.connection, request.db, request.key, true);
    else if (name == "BP") replyBarcodeLookup(request.connection, request.db, request.key, false);
    else if (name == "ProductShift") replyTransferLookup(request.connection, request.db, request.key);
    else if (name == "EmpMsgCheck") replyMessageCount(request);
    else putInt32(request.connection, Refused);
}

}  // namespace

int handleGet(WWWconnection &connection, zelboDatabase &database) {
    // A failed receive returns 1 before any transaction opens.
    if (!receivePacket(connection)) return 1;
    const std::string name = getText(connection);
    beginTransaction(database, Get);
    GetRequest request{connection, database, getInt32(connection)};
    dispatch(name, request);
    return 1;
}
