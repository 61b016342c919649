#pragma once
// The reply to one request, read field by field from the connection. A field
// that runs past the end of the reply, or a text that is not Big5, means the
// byte stream cannot be trusted: the socket is closed and ConnectionLost is
// thrown. So does a reply with bytes its request does not read (finish).
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>

class ServerReply {
public:
    // `refusal`: the reply opens with Refused, after which the server may
    // add a text that the request need not read.
    ServerReply(WWWconnection &connection, bool refusal) : connection_(&connection), refusal_(refusal) {}

    std::int8_t getInt8();
    bool getFlag();
    std::int32_t getInt32();
    float getFloat();
    double getDouble();
    std::string getText();  // UTF-8
    // A count of rows or a total: below 0 it is no count but a status or
    // noise, a malformed reply.
    std::int32_t getCount();

    // A record wire form of common/wire: reply.getRecord(unpackEmployee, employee).
    template <class Record>
    void getRecord(void (*unpack)(Record &, WWWconnection &), Record &record) {
        getForm([&](WWWconnection &body) { unpack(record, body); });
    }
    // Any sequence of values read with the wire functions.
    template <class Reader>
    void getForm(Reader &&read) {
        try {
            read(*connection_);
        } catch (...) {
            loseOnProtocolError();
        }
    }

    // True when every byte of the reply has been read.
    bool atEnd() const { return connection_->inputPosition >= connection_->inputLength; }

    // The request has read what it wanted: a byte left over (other than a
    // refusal's text) is a malformed reply.
    void finish();

private:
    // All read, or only the text after a refusal is left.
    bool readWhole() const;
    // Rethrows the current exception, as ConnectionLost (socket closed) when
    // it is a protocol error.
    [[noreturn]] void loseOnProtocolError();

    WWWconnection *connection_;
    bool refusal_;
};
