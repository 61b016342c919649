/*
 * Reads one reply's fields through getForm, which turns a ProtocolError from the wire readers into
 * a closed socket and ConnectionLost. finish then insists that the request consumed the whole
 * reply.
 */
#include "client/shell/session/server_reply.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"

#include <algorithm>

void ServerReply::finish() {
    if (readWhole()) return;
    dropConnection(*connection_);
    throw ConnectionLost("malformed reply: bytes left over", ConnectionLost::sent);
}

bool ServerReply::readWhole() const {
    if (atEnd()) return true;
    if (!refusal_) return false;
    const char *rest = connection_->input.get() + connection_->inputPosition;
    const char *end = connection_->input.get() + connection_->inputLength;
    // After a refusal exactly one NUL-terminated text may remain. Rest bytes ab\0 pass. a\0b\0
    // fails because its first NUL is not the last byte, and ab with no NUL fails too.
    return std::find(rest, end, '\0') == end - 1;
}

std::int8_t ServerReply::getInt8() {
    std::int8_t value = 0;
    getForm([&](WWWconnection &body) { value = ::getInt8(body); });
    return value;
}

// Any nonzero byte reads as true.
bool ServerReply::getFlag() { return getInt8() != 0; }

std::int32_t ServerReply::getInt32() {
    std::int32_t value = 0;
    getForm([&](WWWconnection &body) { value = ::getInt32(body); });
    return value;
}

std::int32_t ServerReply::getCount() {
    const std::int32_t count = getInt32();
    // Zero is a valid count.
    if (count >= 0) return count;
    dropConnection(*connection_);
    throw ConnectionLost("malformed reply: a negative count", ConnectionLost::sent);
}

float ServerReply::getFloat() {
    float value = 0;
    getForm([&](WWWconnection &body) { value = ::getFloat(body); });
    return value;
}

double ServerReply::getDouble() {
    double value = 0;
    getForm([&](WWWconnection &body) { value = ::getDouble(body); });
    return value;
}

std::string ServerReply::getText() {
    std::string value;
    getForm([&](WWWconnection &body) { value = ::getText(body); });
    return value;
}

void ServerReply::loseOnProtocolError() {
    try {
        // Only ProtocolError is converted; any other exception passes the catch untouched and
        // propagates as it was.
        throw;
    } catch (const ProtocolError &error) {
        dropConnection(*connection_);
        throw ConnectionLost(std::string("malformed reply: ") + error.what(), ConnectionLost::sent);
    }
}
