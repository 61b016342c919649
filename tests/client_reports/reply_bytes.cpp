/*
 * Builds a reply body field by field. Each text, int32 or float call writes into the builder
 * connection's output buffer and returns the builder for chaining. bytes copies the used part of
 * that buffer. reply writes those bytes as the body of the one received connection and returns it,
 * so each call overwrites the body of the same connection.
 */
#include "tests/client_reports/reply_bytes.h"

#include "client/reports/core/reply_fields.h"
#include "common/protocol/wire_values.h"

ReplyBytes &ReplyBytes::text(std::string_view utf8) {
    putText(builder, utf8);
    return *this;
}

ReplyBytes &ReplyBytes::texts(std::initializer_list<std::string_view> utf8) {
    for (const std::string_view text : utf8) putText(builder, text);
    return *this;
}

ReplyBytes &ReplyBytes::int32(std::int32_t value) {
    putInt32(builder, value);
    return *this;
}

ReplyBytes &ReplyBytes::float32(float value) {
    putFloat(builder, value);
    return *this;
}

std::string ReplyBytes::bytes() const { return std::string(builder.output.get(), builder.outputUsed); }

WWWconnection &ReplyBytes::reply() {
    replaceReplyBody(received, bytes());
    return received;
}
