/*
 * Builds a request body in the request's own unconnected buffer. Each put method appends one value
 * with the wire functions and returns the request, so calls can be chained. Texts and records go
 * through putForm, which rolls the buffer back to its mark on failure and turns an unencodable
 * text into UnsendableText naming the field.
 */
#include "client/shell/session/client_request.h"

#include "client/shell/session/session_errors.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"

#include <string>

ClientRequest::ClientRequest(RequestCode code) : code_(code) {}

// The table name opens the body, ahead of every later put, and `table_` keeps it for `table()`.
ClientRequest::ClientRequest(RequestCode code, std::string_view tableName) : code_(code), table_(tableName) {
    putText(tableName, "table");
}

ClientRequest &ClientRequest::putInt8(std::int8_t value) {
    ::putInt8(body_, value);
    return *this;
}

ClientRequest &ClientRequest::putFlag(bool value) { return putInt8(value ? 1 : 0); }

ClientRequest &ClientRequest::putInt32(std::int32_t value) {
    ::putInt32(body_, value);
    return *this;
}

ClientRequest &ClientRequest::putFloat(float value) {
    ::putFloat(body_, value);
    return *this;
}

ClientRequest &ClientRequest::putDouble(double value) {
    ::putDouble(body_, value);
    return *this;
}

ClientRequest &ClientRequest::putText(std::string_view utf8, std::string_view field) {
    return putForm([&](WWWconnection &body) { ::putText(body, utf8); }, field);
}

void ClientRequest::rethrowAsUnsendable(std::string_view field) {
    try {
        // Rethrows the exception that putForm caught; any exception other than UnencodableText
        // passes on unchanged.
        throw;
    } catch (const UnencodableText &) {
        // No Big5 form, or a NUL inside a text: both are the text's fault.
        throw UnsendableText(std::string(field));
    }
}
