#pragma once
// Wire forms of suppliers and customers. Their orders differ; neither
// carries `oid`.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

// lastUpdate, employee, id, name, email, remark, telephone, fax,
// address1-4, person, version.
void packSupplier(const Supplier &supplier, WWWconnection &connection);
void unpackSupplier(Supplier &supplier, WWWconnection &connection);

// id, category, name, lastUpdate, employee, email, remark, telephone, fax,
// address1-4, person, version.
void packCustomer(const Customer &customer, WWWconnection &connection);
void unpackCustomer(Customer &customer, WWWconnection &connection);
