#pragma once
// A report reply written out field by field, as the server would send it,
// and then put in place of a received reply.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class ReplyBytes {
public:
    ReplyBytes &text(std::string_view utf8);
    ReplyBytes &texts(std::initializer_list<std::string_view> utf8);
    ReplyBytes &int32(std::int32_t value);
    ReplyBytes &float32(float value);
    // The list end of rows that begin with a text.
    ReplyBytes &end() { return text(""); }

    std::string bytes() const;
    // A connection whose received reply is these bytes.
    WWWconnection &reply();

private:
    WWWconnection builder;
    WWWconnection received;
};
