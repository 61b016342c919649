/*
 * Builds the ZelboException row for a request that threw, keeping its code, time, leading text and
 * the bytes already read, then inserts it.
 */
#include "server/core/failure_record.h"

#include "common/core/big5.h"
#include "common/protocol/protocol_codes.h"
#include "common/records/record_access.h"

#include <algorithm>
#include <string_view>

namespace {

// The body's leading text, never beyond the body's end.
std::string_view leadingText(const WWWconnection &connection) {
    const std::string_view body(connection.input.get(), connection.inputLength);
    // With no NUL, find returns npos and substr takes the whole body.
    return body.substr(0, body.find('\0'));
}

}  // namespace

ZelboException failureRecord(const WWWconnection &connection, std::int32_t code, dbDateTime when) {
    ZelboException record;
    record.transDate = when;
    record.command = code;
    // These codes keep only the date and the code; errMsg and errBuf stay empty.
    if (code == Login || code == ChangePassword) return record;  // credentials only
    const std::string_view leading = leadingText(connection);
    // Text that does not convert leaves errMsg empty rather than partly filled.
    if (!tryBig5ToUtf8(leading, record.errMsg)) record.errMsg.clear();
    // This compares the raw leading text, so it works even when conversion failed.
    if (leading == "Employee") return record;  // its wire form holds the password
    // Only the bytes the handler had consumed are kept. min keeps the copy inside the body even if
    // inputPosition runs past inputLength.
    const auto read = std::min(connection.inputPosition, connection.inputLength);
    const char *body = connection.input.get();
    record.errBuf.assign(body, body + read);
    return record;
}

void storeFailureRecord(zelboDatabase &database, const WWWconnection &connection, std::int32_t code) {
    ZelboException record = failureRecord(connection, code, currentDateTime());
    insertRecord(database, record);
}
