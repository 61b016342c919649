#pragma once
// The requests of the transfer windows. Each throws ConnectionLost when the
// connection fails; nothing is sent before the whole body is built.
#include "client/shell/session/client_request.h"
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// After the table name: the header, the line count and each line.
void putTransfer(ClientRequest &request, const Shift &transfer);

struct InsertedTransfer {
    std::int32_t status = Refused;  // the new oid when stored
    QString text;                   // the transfer number, or why it was refused

    bool stored() const { return status >= 0; }
};

InsertedTransfer insertTransfer(WWWconnection &connection, const Shift &transfer);

// The header of a saved transfer; nothing when the server refuses.
std::optional<Shift> getTransfer(WWWconnection &connection, std::int32_t oid);

// The lines of a saved transfer as the window shows them: product oid, code,
// quantity, the product's average cost (with separators, as the window's
// other figures), name.
std::vector<QStringList> listTransferLines(WWWconnection &connection, std::int32_t oid);
