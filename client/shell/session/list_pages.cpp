#include "client/shell/session/list_pages.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "common/core/strict_integer.h"
#include "common/protocol/protocol_codes.h"

ListPages::ListPages(WWWconnection &connection, std::string table, PutFields putFields)
    : connection_(connection), table_(std::move(table)), putFields_(std::move(putFields)) {}

bool ListPages::next(const ReadRow &readRow) {
    if (ended_) return false;
    ClientRequest request(List, table_);
    putFields_(request, rowsRead_);
    ServerReply reply = exchange(connection_, request);
    const std::int32_t total = reply.getCount();
    std::int32_t rows = 0;
    for (std::string first = reply.getText(); !first.empty(); first = reply.getText()) {
        const std::optional<std::int32_t> oid = parseStrictInteger(first);
        if (!oid) {
            dropConnection(connection_);
            throw ConnectionLost("malformed reply: a list row without an oid", ConnectionLost::sent);
        }
        readRow(reply, *oid);
        ++rows;
    }
    reply.finish();
    rowsRead_ += rows;
    ended_ = rows == 0 || rowsRead_ >= total;
    return rows > 0;
}
