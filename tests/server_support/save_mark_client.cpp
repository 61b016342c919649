/*
 * Client side of the SaveMark exchange. Each function writes a kind code and its arguments into
 * the connection, sends one SaveMark request, waits for the reply packet, then reads the answer in
 * wire order.
 */
#include "tests/server_support/save_mark_client.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"

#include <stdexcept>

namespace {

// Turns a failed send or a missing reply into an exception, so callers read values only after a
// packet arrived.
void exchange(WWWconnection &client) {
    if (!sendRequest(client, SaveMark) || !receivePacket(client)) throw std::runtime_error("the session ended");
}

}  // namespace

std::int32_t markNextWrite(WWWconnection &client, const std::string &mark,
                           const std::vector<std::int32_t> &continued) {
    putInt32(client, static_cast<std::int32_t>(SaveMarkKind::markNextWrite));
    putString(client, mark);
    // The count precedes the line numbers; an empty vector sends just 0.
    putInt32(client, static_cast<std::int32_t>(continued.size()));
    for (std::int32_t line : continued) putInt32(client, line);
    exchange(client);
    return getInt32(client);
}

SaveMarkFinding findMark(WWWconnection &client, const std::string &mark) {
    putInt32(client, static_cast<std::int32_t>(SaveMarkKind::findMark));
    putString(client, mark);
    exchange(client);
    SaveMarkFinding finding;
    const std::int32_t status = getInt32(client);
    // NotFound returns the default finding with stored unset; any other status but Ok throws with
    // its code.
    if (status == NotFound) return finding;
    if (status != Ok) throw std::runtime_error("findMark answered " + std::to_string(status));
    finding.stored = true;
    // These reads follow the reply's field order, and reordering them would misread every later
    // field.
    finding.table = getText(client);
    finding.oid = getInt32(client);
    finding.number = getText(client);
    finding.write = getInt32(client);
    finding.later = getInt32(client);
    finding.laterBy = getText(client);
    finding.laterDate = getInt32(client);
    return finding;
}
