#pragma once
// One request of a client window, built completely before anything is sent:
//
//     ClientRequest request(Get, "Employee");
//     request.putInt32(oid);
//     ServerReply reply = exchange(connection, request);   // throws ConnectionLost
//     if (reply.getInt32() != Ok) ...
//
// The body lives in the request itself, so a text without a Big5 form
// (UnsendableText, naming the field) leaves the connection untouched.
#include "common/protocol/protocol_codes.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>
#include <string_view>

class ClientRequest {
public:
    explicit ClientRequest(RequestCode code);
    // Get, Insert, Update, Delete, List and Report name their table or
    // report first.
    ClientRequest(RequestCode code, std::string_view tableName);
    ClientRequest(const ClientRequest &) = delete;
    ClientRequest &operator=(const ClientRequest &) = delete;

    ClientRequest &putInt8(std::int8_t value);
    ClientRequest &putFlag(bool value);
    ClientRequest &putInt32(std::int32_t value);
    ClientRequest &putFloat(float value);
    ClientRequest &putDouble(double value);
    // A UTF-8 text sent as Big5; `field` names it in the message when it
    // cannot be sent.
    ClientRequest &putText(std::string_view utf8, std::string_view field);

    // A record wire form of common/wire: request.putRecord(packProduct, product, "貨品").
    template <class Record>
    ClientRequest &putRecord(void (*pack)(const Record &, WWWconnection &), const Record &record,
                             std::string_view field) {
        return putForm([&](WWWconnection &body) { pack(record, body); }, field);
    }
    // Any sequence of values written with the wire functions; a text without
    // a Big5 form anywhere in it throws UnsendableText(field).
    template <class Writer>
    ClientRequest &putForm(Writer &&write, std::string_view field) {
        const std::uint32_t mark = body_.outputUsed;
        try {
            write(body_);
        } catch (...) {
            body_.outputUsed = mark;
            rethrowAsUnsendable(field);
        }
        return *this;
    }

    std::int32_t code() const { return code_; }
    // The table or report named first; empty for the other requests.
    const std::string &table() const { return table_; }
    const char *body() const { return body_.output.get(); }
    std::uint32_t bodyLength() const { return body_.outputUsed; }

private:
    [[noreturn]] static void rethrowAsUnsendable(std::string_view field);

    std::int32_t code_;
    std::string table_;
    WWWconnection body_;  // never connected: only its output buffer is used
};
