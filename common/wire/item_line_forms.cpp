/*
 * Writes and reads single document lines, one call per line. Purchase lines also carry a float
 * price. Sales and transfer lines carry only product and quantity, in the same two-field layout.
 */
#include "common/wire/item_line_forms.h"

#include "common/protocol/wire_values.h"

void packPItem(const PItem &line, WWWconnection &connection) {
    putInt32(connection, line.product);
    // The price travels through putFloat, so it keeps only float precision.
    putFloat(connection, line.price);
    putInt32(connection, line.quantity);
}

void unpackPItem(PItem &line, WWWconnection &connection) {
    line.product = getInt32(connection);
    line.price = getFloat(connection);
    line.quantity = getInt32(connection);
}

void packSItem(const SItem &line, WWWconnection &connection) {
    putInt32(connection, line.product);
    putInt32(connection, line.quantity);
}

void unpackSItem(SItem &line, WWWconnection &connection) {
    line.product = getInt32(connection);
    line.quantity = getInt32(connection);
}

void packShItem(const ShItem &line, WWWconnection &connection) {
    putInt32(connection, line.product);
    putInt32(connection, line.quantity);
}

void unpackShItem(ShItem &line, WWWconnection &connection) {
    line.product = getInt32(connection);
    line.quantity = getInt32(connection);
}
