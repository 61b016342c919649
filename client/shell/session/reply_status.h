#pragma once
// Which values may open the reply to a request. A value the request cannot
// be answered with (another request's status, an oid where Ok and a record
// are expected) means the reply cannot be trusted: it is a malformed reply.
#include <cstdint>
#include <string_view>

// Replies to Login, ChangePassword, Get, Insert, Update and Delete open with
// an int32 status (or an oid, a count or a time in its place); List and
// Report replies do not.
bool replyOpensWithStatus(std::int32_t code);

// Whether `status` can open the reply to a request of `code` about `table`.
bool statusFitsRequest(std::int32_t code, std::string_view table, std::int32_t status);
