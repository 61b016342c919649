#pragma once
// Get "<table>" of one record by its oid, as every window reads one. Throws
// ConnectionLost when the connection fails or the reply is malformed: short,
// longer than the record, or opened by a status a Get cannot have.
#include "client/shell/session/request_exchange.h"
#include "common/protocol/protocol_codes.h"

#include <cstdint>
#include <optional>
#include <string>

// Which reply statuses carry the record. Most tables answer Ok; a few put a
// value of their own in the status (a sales order the server's present
// time), where only Refused says the record is not there.
enum class GetFound { whenOk, unlessRefused };

// The record, its oid filled in, when the status says found; else nothing.
template <class Record>
std::optional<Record> fetchRecord(WWWconnection &connection, const std::string &table, std::int32_t oid,
                                  void (*unpack)(Record &, WWWconnection &), GetFound found = GetFound::whenOk) {
    ClientRequest request(Get, table);
    request.putInt32(oid);
    ServerReply reply = exchange(connection, request);
    const std::int32_t status = reply.getInt32();
    if (found == GetFound::whenOk ? status != Ok : status == Refused) {
        reply.finish();
        return std::nullopt;
    }
    Record record;
    record.oid = oid;
    reply.getRecord(unpack, record);
    reply.finish();
    return record;
}
