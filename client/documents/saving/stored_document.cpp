#include "client/documents/saving/stored_document.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "common/core/strict_integer.h"
#include "common/protocol/protocol_codes.h"

#include <algorithm>

namespace {

// The first page of candidates, newest first: a document stored by the save
// in question is the newest of its branch or close to it.
std::vector<FoundDocument> listCandidates(WWWconnection &connection, const StoredDocumentProbe &probe) {
    ClientRequest request(List, probe.table);
    request.putInt32(probe.from).putInt32(probe.to).putText(probe.condition, "搜尋條件").putInt32(0);
    ServerReply reply = exchange(connection, request);
    reply.getInt32();  // the total
    std::vector<FoundDocument> rows;
    for (std::string first = reply.getText(); !first.empty(); first = reply.getText()) {
        const std::optional<std::int32_t> oid = parseStrictInteger(first);
        if (!oid) throw ConnectionLost("a document row without an oid");
        FoundDocument row;
        row.oid = *oid;
        row.date = reply.getInt32();
        for (int i = 0; i < probe.textsAfterDate; ++i) row.texts.push_back(reply.getText());
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::int32_t newestCandidate(WWWconnection &connection, const StoredDocumentProbe &probe) {
    std::int32_t newest = 0;
    for (const FoundDocument &candidate : listCandidates(connection, probe)) newest = std::max(newest, candidate.oid);
    return newest;
}

std::optional<FoundDocument> findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe) {
    for (FoundDocument &candidate : listCandidates(connection, probe)) {
        if (candidate.oid <= probe.newestBefore) continue;
        if (probe.sameDocument(connection, candidate.oid)) return std::move(candidate);
    }
    return std::nullopt;
}
