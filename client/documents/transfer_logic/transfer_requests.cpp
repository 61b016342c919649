/*
 * Builds the transfer requests and reads their replies. putTransfer writes a transfer into a
 * request body, and insertTransfer sends that body as an Insert on "Shift" and reads back a status
 * and a text. getTransfer reads a saved header, and listTransferLines reformats the cost column of
 * the listed lines.
 */
#include "client/documents/transfer_logic/transfer_requests.h"

#include "client/documents/items/item_line_table.h"
#include "client/documents/items/transfer_lines.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/session/request_exchange.h"
#include "common/core/number_text.h"
#include "common/wire/document_forms.h"
#include "common/wire/item_line_forms.h"

void putTransfer(ClientRequest &request, const Shift &transfer) {
    request.putRecord(packShiftHeader, transfer, "調貨單");
    // The count goes before the lines so the reader knows how many line records follow.
    request.putInt32(std::int32_t(transfer.items.size()));
    for (const ShItem &line : transfer.items) request.putRecord(packShItem, line, "貨品");
}

InsertedTransfer insertTransfer(WWWconnection &connection, const Shift &transfer) {
    ClientRequest request(Insert, "Shift");
    putTransfer(request, transfer);
    ServerReply reply = exchange(connection, request);
    InsertedTransfer inserted;
    // Status comes first, then text; stored() counts a status of 0 or more as stored.
    inserted.status = reply.getInt32();
    inserted.text = QString::fromStdString(reply.getText());
    return inserted;
}

std::optional<Shift> getTransfer(WWWconnection &connection, std::int32_t oid) {
    return getMasterRecord(connection, "Shift", oid, WireForm<Shift>{packShiftHeader, unpackShiftHeader});
}

std::vector<QStringList> listTransferLines(WWWconnection &connection, std::int32_t oid) {
    std::vector<QStringList> lines = listDocumentLines(connection, "ShItem", oid);
    // The server lists a cost in plain decimals ("1234567.88"); the window
    // shows it as every other figure of its lines.
    for (QStringList &line : lines) {
        double cost = 0;
        // Rows too short to hold the cost column, or whose cost does not parse, keep the text the
        // server sent.
        if (line.size() > TransferColumn::value && tryParseFloatText(line[TransferColumn::value].toStdString(), cost))
            line[TransferColumn::value] = briefNumber(cost);
    }
    return lines;
}
