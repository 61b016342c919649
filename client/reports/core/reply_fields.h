#pragma once
// Reading the rows of a report reply from the connection's input. Every read
// checks the remaining length: a reply that ends early or holds bytes that
// are not Big5 throws (MalformedMessage, UnencodableText), which the windows
// treat as a lost connection.
#include "common/protocol/www_connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `count` texts, as UTF-8.
std::vector<std::string> readTexts(WWWconnection &reply, std::size_t count);

// A row of `columns` texts; nothing (one empty text read) at the end of the
// list.
std::optional<std::vector<std::string>> readTextRow(WWWconnection &reply, std::size_t columns);

// Puts `body` in place of the received reply, to be read from its start.
void replaceReplyBody(WWWconnection &reply, std::string_view body);

// The stock report's reply is one zlib stream: inflates it in place. False,
// with the reply untouched, when it is not a whole zlib stream.
bool inflateReply(WWWconnection &reply);
