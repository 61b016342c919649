#pragma once
// Get, Insert, Update and Delete of one master record, as every list window
// sends them. Each throws ConnectionLost (session_errors.h) when the
// connection fails or the reply is malformed, and UnsendableText, before anything is sent, when a text
// of the record has no Big5 form.
#include "client/shell/session/record_get.h"
#include "client/shell/session/request_exchange.h"
#include "common/protocol/protocol_codes.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

template <class Record>
struct WireForm {
    void (*pack)(const Record &, WWWconnection &);
    void (*unpack)(Record &, WWWconnection &);
};

// The record when the Get is answered Ok, else nothing.
template <class Record>
std::optional<Record> getMasterRecord(WWWconnection &connection, const std::string &table, std::int32_t oid,
                                      const WireForm<Record> &form) {
    return fetchRecord(connection, table, oid, form.unpack);
}

// The reply's status: the new oid (0 or more) when stored.
template <class Record>
std::int32_t insertMasterRecord(WWWconnection &connection, const std::string &table, const Record &record,
                                const WireForm<Record> &form, const std::string &field) {
    ClientRequest request(Insert, table);
    request.putRecord(form.pack, record, field);
    return replyStatus(connection, request);
}

// Ok, VersionMismatch or a refusal.
template <class Record>
std::int32_t updateMasterRecord(WWWconnection &connection, const std::string &table, std::int32_t oid,
                                const Record &record, const WireForm<Record> &form, const std::string &field) {
    ClientRequest request(Update, table);
    request.putInt32(oid);
    request.putRecord(form.pack, record, field);
    return replyStatus(connection, request);
}

// Ok, or a refusal with the server's reason when it gave one ("沒有權限.").
StatusReply deleteMasterRecord(WWWconnection &connection, const std::string &table, std::int32_t oid);

// Cancels a document (purchase order, sales order, transfer) on behalf of the
// employee; Ok, or a refusal with the server's reason when it gave one.
StatusReply cancelDocumentRecord(WWWconnection &connection, const std::string &table, std::int32_t oid,
                                 std::int32_t employee);

// List "<table>" (PItem, SItem, ShItem) of a document's lines: five texts a
// line, the first the product oid, until an empty one ends the list.
std::vector<QStringList> listDocumentLines(WWWconnection &connection, const std::string &table, std::int32_t oid);

// Get "Employee": the employee's name, empty when refused.
std::string employeeName(WWWconnection &connection, std::int32_t oid);
