/*
 * Reads rows of texts from a reply, and swaps a reply's body for new bytes, so that a compressed
 * reply can be inflated and then read with the same readers.
 */
#include "client/reports/core/reply_fields.h"

#include "common/core/zlib_stream.h"
#include "common/protocol/wire_values.h"

#include <cstring>

std::vector<std::string> readTexts(WWWconnection &reply, std::size_t count) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) texts.push_back(getText(reply));
    return texts;
}

std::optional<std::vector<std::string>> readTextRow(WWWconnection &reply, std::size_t columns) {
    std::string first = getText(reply);
    // An empty first text ends the list, so a row whose first column is empty cannot be received.
    if (first.empty()) return std::nullopt;
    std::vector<std::string> row{std::move(first)};
    for (std::size_t i = 1; i < columns; ++i) row.push_back(getText(reply));
    return row;
}

void replaceReplyBody(WWWconnection &reply, std::string_view body) {
    reply.inputPosition = 0;
    char *input = reply.extendInput(static_cast<std::uint32_t>(body.size()));
    if (!body.empty()) std::memcpy(input, body.data(), body.size());
    reply.inputLength = static_cast<std::uint32_t>(body.size());
    reply.inputPosition = 0;
}

bool inflateReply(WWWconnection &reply) {
    std::string inflated;
    // Decompresses into a separate string first, so a failed inflate leaves the received bytes as
    // they were.
    if (!zlibDecompress(std::string_view(reply.input.get(), reply.inputLength), inflated)) return false;
    replaceReplyBody(reply, inflated);
    return true;
}
