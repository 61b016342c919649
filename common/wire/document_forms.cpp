/*
 * Writes and reads the headers of purchase orders, sales orders and transfers, plus a stock
 * adjustment. Each uses a fixed field sequence that its unpacker mirrors exactly. Dates and the
 * references to partners, employees and branches travel as int32. The header functions leave a
 * document's lines alone; callers send or read those separately after the header, using the
 * item-line forms.
 */
#include "common/wire/document_forms.h"

#include "common/protocol/wire_values.h"
#include "common/wire/wire_fields.h"

void packPOHeader(const PO &order, WWWconnection &connection) {
    // A purchase order sends two remark texts before any number; a sales order sends one.
    putText(connection, order.remark);
    putText(connection, order.remark2);
    putInt32(connection, order.id);
    putInt32(connection, order.transDate);
    putInt32(connection, order.payDate);
    putInt32(connection, order.supplier);
    putInt32(connection, order.employee);
    putInt32(connection, order.branch);
    // cancel goes as one byte through putFlag, and any nonzero byte reads back as true.
    putFlag(connection, order.cancel);
}

void unpackPOHeader(PO &order, WWWconnection &connection) {
    order.remark = getText(connection);
    order.remark2 = getText(connection);
    order.id = getInt32(connection);
    order.transDate = getInt32(connection);
    order.payDate = getInt32(connection);
    order.supplier = getInt32(connection);
    order.employee = getInt32(connection);
    order.branch = getInt32(connection);
    order.cancel = getFlag(connection);
}

void packSOHeader(const SO &order, WWWconnection &connection) {
    putText(connection, order.remark);
    putInt32(connection, order.id);
    putInt32(connection, order.transDate);
    putInt32(connection, order.customer);
    putInt32(connection, order.employee);
    putInt32(connection, order.branch);
    putFlag(connection, order.cancel);
}

void unpackSOHeader(SO &order, WWWconnection &connection) {
    order.remark = getText(connection);
    order.id = getInt32(connection);
    order.transDate = getInt32(connection);
    order.customer = getInt32(connection);
    order.employee = getInt32(connection);
    order.branch = getInt32(connection);
    order.cancel = getFlag(connection);
}

void packShiftHeader(const Shift &transfer, WWWconnection &connection) {
    putInt32(connection, transfer.id);
    putInt32(connection, transfer.transDate);
    putInt32(connection, transfer.employee);
    // from is written before to. Both are int32, so swapping them in only one of pack or unpack
    // would reverse a transfer's direction without raising any error.
    putInt32(connection, transfer.from);
    putInt32(connection, transfer.to);
    putFlag(connection, transfer.cancel);
}

void unpackShiftHeader(Shift &transfer, WWWconnection &connection) {
    transfer.id = getInt32(connection);
    transfer.transDate = getInt32(connection);
    transfer.employee = getInt32(connection);
    transfer.from = getInt32(connection);
    transfer.to = getInt32(connection);
    transfer.cancel = getFlag(connection);
}

void packStock(const Stock &adjustment, WWWconnection &connection) {
    putInt32(connection, adjustment.transDate);
    putInt32(connection, adjustment.employee);
    putInt32(connection, adjustment.branch);
    putInt32(connection, adjustment.product);
    putInt32(connection, adjustment.quantity);
    putFlag(connection, adjustment.cancel);
}

// The adjustment form carries no id, unlike the three headers. Unpacking changes only the six
// fields it reads.
void unpackStock(Stock &adjustment, WWWconnection &connection) {
    adjustment.transDate = getInt32(connection);
    adjustment.employee = getInt32(connection);
    adjustment.branch = getInt32(connection);
    adjustment.product = getInt32(connection);
    adjustment.quantity = getInt32(connection);
    adjustment.cancel = getFlag(connection);
}
