#pragma once
// After an insert whose reply was lost, the server may or may not hold the
// record. These list the stored records that may be it (the same name, or
// the same code where codes are unique), oids only: the flow notes the
// newest before it sends and, after the loss, reads each newer one back and
// compares it with what was sent and with who saved it last. Each throws
// ConnectionLost.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <vector>

std::vector<std::int32_t> supplierLookAlikes(WWWconnection &connection, const Supplier &supplier);
std::vector<std::int32_t> customerLookAlikes(WWWconnection &connection, const Customer &customer);
std::vector<std::int32_t> productLookAlikes(WWWconnection &connection, const Product &product);
std::vector<std::int32_t> employeeLookAlikes(WWWconnection &connection, const Employee &employee);
std::vector<std::int32_t> branchLookAlikes(WWWconnection &connection, const Branch &branch);
std::vector<std::int32_t> productCategoryLookAlikes(WWWconnection &connection, const ProductCategory &category);
std::vector<std::int32_t> customerCategoryLookAlikes(WWWconnection &connection, const CustomerCategory &category);

// The greatest of the oids (0 for none): what the flow notes before it sends.
std::int32_t newestOid(const std::vector<std::int32_t> &oids);

// Who saved the stored record last (a change records who made it); 0 for
// records that keep no employee. One another employee saved last may be
// this save changed at another till, or that employee's own look-alike.
template <class Record>
std::int32_t lastSavedBy(const Record &stored) {
    if constexpr (requires { stored.employee; })
        return stored.employee;
    else
        return 0;
}

template <class Record>
bool lastSavedByAnother(const Record &stored, std::int32_t employee) {
    return lastSavedBy(stored) != 0 && lastSavedBy(stored) != employee;
}

// Whether the stored record holds what was sent: the fields the server
// fills itself (oid, version, the employee and time of the change, a code
// it numbered, the password it keeps to itself) are not compared.
template <class Record>
bool holdsWhatWasSent(const Record &stored, Record sent) {
    sent.oid = stored.oid;
    sent.version = stored.version;
    if constexpr (requires { sent.employee; }) sent.employee = stored.employee;
    if constexpr (requires { sent.lastUpdate; }) sent.lastUpdate = stored.lastUpdate;
    if constexpr (requires { sent.password; }) sent.password = stored.password;
    if (sent.id.empty()) sent.id = stored.id;
    return sent == stored;
}
