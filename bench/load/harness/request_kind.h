#pragma once
// One kind of request the load client sends: how its body is built and how
// a good reply is told from a failure.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>

// What a session knows while it runs: who it logged in as, and its own
// random numbers (seeded per session, so runs repeat).
struct SessionContext {
    std::int32_t employee = 0;
    std::mt19937 random;
};

struct RequestKind {
    std::string name;
    std::int32_t code = 0;
    // Puts the request body into the connection's output.
    std::function<void(WWWconnection &, SessionContext &)> build;
    // Reads the reply; false when the server did not answer as it should.
    // May throw on a malformed reply, which counts as a failure too.
    std::function<bool(WWWconnection &)> accept;
};

// How a session starts and ends on its connection, once connected: for the
// product server a Login and a Logout, for the echo server nothing (both
// empty). A session whose `open` fails is lost.
struct SessionScript {
    std::function<bool(WWWconnection &, SessionContext &)> open;
    std::function<void(WWWconnection &)> close;
};
