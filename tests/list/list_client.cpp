/*
 * Test client for List requests. requestList writes the table name and then the caller's fields,
 * sends the request and waits for the reply. The readers then take that reply field by field, in
 * the order the server wrote it.
 */
#include "tests/list/list_client.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"

bool requestList(WWWconnection &client, const std::string &table,
                 const std::function<void(WWWconnection &)> &putFields) {
    putText(client, table);
    if (putFields) putFields(client);
    // The && skips the receive when the send fails.
    return sendRequest(client, List) && receivePacket(client);
}

std::vector<ListRow> readRows(WWWconnection &client, std::string_view layout) {
    std::vector<ListRow> rows;
    for (;;) {
        ListRow row;
        for (char field : layout) {
            if (field == 'i') row.push_back(std::to_string(getInt32(client)));
            else row.push_back(getText(client));
            // Only the first field is checked, and an 'i' field is never empty, so the end mark is
            // one empty text where a row would start.
            if (row.size() == 1 && row.front().empty()) return rows;
        }
        rows.push_back(std::move(row));
    }
}

ListReply readPage(WWWconnection &client, std::string_view layout) {
    ListReply reply;
    reply.total = getInt32(client);
    reply.rows = readRows(client, layout);
    return reply;
}

std::uint32_t unreadBytes(const WWWconnection &client) { return client.inputLength - client.inputPosition; }

void putPaged(WWWconnection &client, const std::string &condition, std::int32_t start) {
    putText(client, condition);
    putInt32(client, start);
}

void putDocuments(WWWconnection &client, std::int32_t from, std::int32_t to, const std::string &condition,
                  std::int32_t start) {
    putInt32(client, from);
    putInt32(client, to);
    putPaged(client, condition, start);
}
