/*
 * Writes and reads supplier and customer records. Each starts with its own leading fields, in a
 * different order from the other. Both end with the same contact block, written by packContact and
 * read by unpackContact, so a change to that block changes both forms at once.
 */
#include "common/wire/partner_forms.h"

#include "common/protocol/wire_values.h"

namespace {

// The fields both forms end with, in the same order.
template <class Partner>
void packContact(const Partner &partner, WWWconnection &connection) {
    putText(connection, partner.email);
    putText(connection, partner.remark);
    putText(connection, partner.telephone);
    putText(connection, partner.fax);
    putText(connection, partner.address1);
    putText(connection, partner.address2);
    putText(connection, partner.address3);
    putText(connection, partner.address4);
    putText(connection, partner.person);
    putInt8(connection, partner.version);
}

// Mirrors packContact; the two must list the same fields in the same order.
template <class Partner>
void unpackContact(Partner &partner, WWWconnection &connection) {
    partner.email = getText(connection);
    partner.remark = getText(connection);
    partner.telephone = getText(connection);
    partner.fax = getText(connection);
    partner.address1 = getText(connection);
    partner.address2 = getText(connection);
    partner.address3 = getText(connection);
    partner.address4 = getText(connection);
    partner.person = getText(connection);
    partner.version = getInt8(connection);
}

}  // namespace

void packSupplier(const Supplier &supplier, WWWconnection &connection) {
    // A supplier starts with lastUpdate and employee before its texts, while a customer starts
    // with id, category and name. Neither record can be read with the other's unpacker.
    putInt32(connection, supplier.lastUpdate);
    putInt32(connection, supplier.employee);
    putText(connection, supplier.id);
    putText(connection, supplier.name);
    packContact(supplier, connection);
}

void unpackSupplier(Supplier &supplier, WWWconnection &connection) {
    supplier.lastUpdate = getInt32(connection);
    supplier.employee = getInt32(connection);
    supplier.id = getText(connection);
    supplier.name = getText(connection);
    unpackContact(supplier, connection);
}

void packCustomer(const Customer &customer, WWWconnection &connection) {
    putText(connection, customer.id);
    // A customer's category travels as an int32 between its id and name.
    putInt32(connection, customer.category);
    putText(connection, customer.name);
    putInt32(connection, customer.lastUpdate);
    putInt32(connection, customer.employee);
    packContact(customer, connection);
}

void unpackCustomer(Customer &customer, WWWconnection &connection) {
    customer.id = getText(connection);
    customer.category = getInt32(connection);
    customer.name = getText(connection);
    customer.lastUpdate = getInt32(connection);
    customer.employee = getInt32(connection);
    unpackContact(customer, connection);
}
