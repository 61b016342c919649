#pragma once
// The two ways a client request can fail before its reply is understood.
#include <stdexcept>
#include <string>

// The connection can no longer be used: a send or receive failed, or the
// reply was short or malformed. The socket is closed by then; the user is
// told to reconnect, never that the server refused.
class ConnectionLost : public std::runtime_error {
public:
    enum Request { notSent, sent };
    explicit ConnectionLost(const std::string &what, Request request = notSent)
        : std::runtime_error(what), sent_(request == sent) {}
    // The request went out whole, so the server may have carried it out
    // although its reply was lost.
    bool requestSent() const { return sent_; }

private:
    bool sent_;
};

// A text of the request has no Big5 form (or holds a NUL). Nothing was sent
// and nothing of the request stays in the connection.
class UnsendableText : public std::runtime_error {
public:
    explicit UnsendableText(std::string field)
        : std::runtime_error("text of " + field + " has no Big5 form"), field_(std::move(field)) {}
    // The name of the field as the window shows it.
    const std::string &field() const { return field_; }

private:
    std::string field_;
};
