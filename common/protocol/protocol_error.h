#pragma once
// Failures of the request protocol. Each one ends the request that met it;
// on the server the request loop then ends the session.
#include <stdexcept>

class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The socket could not deliver or take the bytes (closed, broken, timed out).
class ConnectionError : public ProtocolError {
public:
    using ProtocolError::ProtocolError;
};

// A field runs past the end of the body, or a body is not what it claims.
class MalformedMessage : public ProtocolError {
public:
    using ProtocolError::ProtocolError;
};

// A text that has no Big5 form (or received bytes that are not Big5).
class UnencodableText : public ProtocolError {
public:
    using ProtocolError::ProtocolError;
};
