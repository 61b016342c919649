/*
 * Writes and reads the short product answer as id, name, quantity, price and oid. Unlike the
 * record forms that use getOid, this unpacker assigns the oid outright, so it replaces whatever
 * oid the summary held.
 */
#include "common/wire/product_summary.h"

#include "common/protocol/wire_values.h"

void packProductSummary(const ProductSummary &summary, WWWconnection &connection) {
    putText(connection, summary.id);
    putText(connection, summary.name);
    putInt32(connection, summary.quantity);
    putFloat(connection, summary.price);
    putInt32(connection, summary.oid);
}

void unpackProductSummary(ProductSummary &summary, WWWconnection &connection) {
    summary.id = getText(connection);
    summary.name = getText(connection);
    summary.quantity = getInt32(connection);
    summary.price = getFloat(connection);
    summary.oid = getInt32(connection);
}
