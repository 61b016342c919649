#pragma once
// Wire forms of the categories and the branch, the master forms that carry
// their `oid`. The oid read from the wire fills only a record without an
// identity: a stored record unpacked for an update keeps its own.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

// id, name, oid, version.
void packProductCategory(const ProductCategory &category, WWWconnection &connection);
void unpackProductCategory(ProductCategory &category, WWWconnection &connection);
void packCustomerCategory(const CustomerCategory &category, WWWconnection &connection);
void unpackCustomerCategory(CustomerCategory &category, WWWconnection &connection);

// id, name, po, so, shift, poId, soId, shiftId, oid, version.
void packBranch(const Branch &branch, WWWconnection &connection);
void unpackBranch(Branch &branch, WWWconnection &connection);
