#pragma once
// The client side of List requests in tests: send a table name and its
// fields, then read the reply the way the client windows do.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using ListRow = std::vector<std::string>;

// Sends List with the table name and the fields `putFields` writes, and
// receives the reply; false when the session is gone.
bool requestList(WWWconnection &client, const std::string &table,
                 const std::function<void(WWWconnection &)> &putFields = {});

// Rows until one begins with an empty text. `layout` gives each row's
// fields: 't' a text, 'i' an int32 (returned as its decimal text).
std::vector<ListRow> readRows(WWWconnection &client, std::string_view layout);

// A paged reply: the total, then the rows.
struct ListReply {
    std::int32_t total = 0;
    std::vector<ListRow> rows;
};
ListReply readPage(WWWconnection &client, std::string_view layout);

// Bytes of the reply not read yet.
std::uint32_t unreadBytes(const WWWconnection &client);

// The fields of the paged requests.
void putPaged(WWWconnection &client, const std::string &condition, std::int32_t start);
void putDocuments(WWWconnection &client, std::int32_t from, std::int32_t to, const std::string &condition,
                  std::int32_t start);
