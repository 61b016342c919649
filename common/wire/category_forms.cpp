/*
 * Writes and reads the two category records and the branch record. Both categories share one
 * template form, so they travel identically, and any change to packCategory or unpackCategory
 * changes both. The branch has its own longer form. Unpacking reads the oid through getOid, which
 * fills it only when the record's oid is still 0.
 */
#include "common/wire/category_forms.h"

#include "common/protocol/wire_values.h"
#include "common/wire/wire_fields.h"

namespace {

// Works for any record type with id, name, oid and version members. The two public category
// packers differ only in the type they pass.
template <class Category>
void packCategory(const Category &category, WWWconnection &connection) {
    putText(connection, category.id);
    putText(connection, category.name);
    putInt32(connection, category.oid);
    putInt8(connection, category.version);
}

template <class Category>
void unpackCategory(Category &category, WWWconnection &connection) {
    category.id = getText(connection);
    category.name = getText(connection);
    // The oid is consumed from the wire even when the record keeps its own, so version is still
    // read from the right place.
    getOid(connection, category.oid);
    category.version = getInt8(connection);
}

}  // namespace

void packProductCategory(const ProductCategory &category, WWWconnection &connection) {
    packCategory(category, connection);
}

void unpackProductCategory(ProductCategory &category, WWWconnection &connection) {
    unpackCategory(category, connection);
}

void packCustomerCategory(const CustomerCategory &category, WWWconnection &connection) {
    packCategory(category, connection);
}

void unpackCustomerCategory(CustomerCategory &category, WWWconnection &connection) {
    unpackCategory(category, connection);
}

void packBranch(const Branch &branch, WWWconnection &connection) {
    // All five texts go first, then poId, soId and shiftId in the same order as their texts, then
    // oid and version.
    putText(connection, branch.id);
    putText(connection, branch.name);
    putText(connection, branch.po);
    putText(connection, branch.so);
    putText(connection, branch.shift);
    putInt32(connection, branch.poId);
    putInt32(connection, branch.soId);
    putInt32(connection, branch.shiftId);
    putInt32(connection, branch.oid);
    putInt8(connection, branch.version);
}

void unpackBranch(Branch &branch, WWWconnection &connection) {
    branch.id = getText(connection);
    branch.name = getText(connection);
    branch.po = getText(connection);
    branch.so = getText(connection);
    branch.shift = getText(connection);
    branch.poId = getInt32(connection);
    branch.soId = getInt32(connection);
    branch.shiftId = getInt32(connection);
    getOid(connection, branch.oid);
    branch.version = getInt8(connection);
}
