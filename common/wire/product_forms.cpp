/*
 * Writes and reads a product record, and one branch row per call. The product form mixes a float
 * purchase cost with a double average cost, and the unpacker reads exactly what the packer writes,
 * in the same order. Branch rows go one per call, so a caller sends as many BranchInfo forms as a
 * product has rows.
 */
#include "common/wire/product_forms.h"

#include "common/protocol/wire_values.h"
#include "common/wire/wire_fields.h"

void packProduct(const Product &product, WWWconnection &connection) {
    putInt32(connection, product.category);
    putInt32(connection, product.employee);
    putInt32(connection, product.lastUpdate);
    putText(connection, product.barcode);
    putText(connection, product.id);
    putText(connection, product.name);
    putText(connection, product.description1);
    putText(connection, product.description2);
    // purchaseCost uses putFloat and averageCost uses putDouble. unpackProduct must use getFloat
    // and getDouble in the same places to stay in step.
    putFloat(connection, product.purchaseCost);
    putDouble(connection, product.averageCost);
    putInt32(connection, product.quantity);
    // printBarcode goes as a one-byte flag, and any nonzero byte reads back as true.
    putFlag(connection, product.printBarcode);
    putInt8(connection, product.version);
}

void unpackProduct(Product &product, WWWconnection &connection) {
    product.category = getInt32(connection);
    product.employee = getInt32(connection);
    product.lastUpdate = getInt32(connection);
    product.barcode = getText(connection);
    product.id = getText(connection);
    product.name = getText(connection);
    product.description1 = getText(connection);
    product.description2 = getText(connection);
    product.purchaseCost = getFloat(connection);
    product.averageCost = getDouble(connection);
    product.quantity = getInt32(connection);
    product.printBarcode = getFlag(connection);
    product.version = getInt8(connection);
}

void packBranchInfo(const BranchInfo &row, WWWconnection &connection) {
    // A branch row is three int32 values: branch, bound and quantity.
    putInt32(connection, row.branch);
    putInt32(connection, row.bound);
    putInt32(connection, row.quantity);
}

void unpackBranchInfo(BranchInfo &row, WWWconnection &connection) {
    row.branch = getInt32(connection);
    row.bound = getInt32(connection);
    row.quantity = getInt32(connection);
}
