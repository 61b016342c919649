/*
 * Template bodies for the generic master-record requests; each sends its request through
 * requestRecord and reads an int32 status.
 */
#pragma once
// Template parts of record_client.h.
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"

template <class T>
std::int32_t insertMaster(WWWconnection &client, const std::string &table, const T &record,
                          void (*pack)(const T &, WWWconnection &)) {
    requestRecord(client, Insert, table, [&](WWWconnection &c) { pack(record, c); });
    return getInt32(client);
}

// The record is unpacked only when the status equals Ok, so on any other status the caller's
// record is left as it was.
template <class T>
std::int32_t getRecord(WWWconnection &client, const std::string &table, std::int32_t oid, T &record,
                       void (*unpack)(T &, WWWconnection &)) {
    requestRecord(client, Get, table, [&](WWWconnection &c) { putInt32(c, oid); });
    const std::int32_t status = getInt32(client);
    if (status == Ok) unpack(record, client);
    return status;
}

// The oid goes ahead of the packed form, in the same order as updateProduct and updatePO.
template <class T>
std::int32_t updateMaster(WWWconnection &client, const std::string &table, std::int32_t oid, const T &record,
                          void (*pack)(const T &, WWWconnection &)) {
    requestRecord(client, Update, table, [&](WWWconnection &c) {
        putInt32(c, oid);
        pack(record, c);
    });
    return getInt32(client);
}
