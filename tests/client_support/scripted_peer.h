#pragma once
// A stand-in server on 127.0.0.1 that answers the client's requests from a
// script, for exact bytes and for failures a real server does not give:
//
//     ScriptedPeer peer;
//     peer.answer(replyBody([](WWWconnection &b) { putInt32(b, VersionMismatch); }));
//     peer.drop();                       // the next request loses its connection
//     ... client connects to peer.address() ...
//     peer.requests()[0].code == Login
//
// Each request with a body takes the next step; the bare codes (Logout) are
// only recorded. Without a step left the peer drops the connection. After a
// drop it accepts the next connection.
#include "common/protocol/tcp_socket.h"
#include "common/protocol/www_connection.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct ReceivedRequest {
    std::int32_t code = 0;
    Bytes body;
    int connectionNumber = 0;  // 1 for the first connection accepted
};

class ScriptedPeer {
public:
    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer &) = delete;
    ScriptedPeer &operator=(const ScriptedPeer &) = delete;

    std::string address() const;  // "127.0.0.1:<port>"

    // The next request is answered with this body (framed with its length).
    void answer(Bytes body);
    // The next request is answered with these bytes as they are (no frame),
    // then its connection is closed.
    void answerRaw(Bytes bytes);
    // The next request is answered with these bytes as they are (no frame);
    // the connection stays open, so a reply cut short is never completed and
    // a second reply arrives unasked.
    void answerRawAndStay(Bytes bytes);
    // The next request is answered with these bytes as they are (no frame),
    // `chunk` bytes at a time with `pause` between; the connection stays
    // open. A peer that keeps sending, slowly.
    void answerPaced(Bytes bytes, std::size_t chunk, Timeout pause);
    // The next request's connection is closed without an answer.
    void drop();

    std::vector<ReceivedRequest> requests() const;
    // Waits (a little) until `count` requests, bare codes included, arrived.
    bool waitForRequests(std::size_t count) const;

private:
    struct Step {
        enum Kind { framed, raw, rawStaying, paced, drop } kind;
        Bytes bytes;
        std::size_t chunk = 0;
        Timeout pause{0};
    };
    void serve();
    bool serveConnection(TcpSocket &socket, int number);
    bool sendPaced(TcpSocket &socket, const Step &step);

    std::unique_ptr<ListeningSocket> listener_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::deque<Step> steps_;
    std::vector<ReceivedRequest> requests_;
    TcpSocket *current_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;
};

// A body written with the wire functions (putInt32, putText, packEmployee ...).
Bytes replyBody(const std::function<void(WWWconnection &)> &write);
// The body with its length before it, as a reply goes on the wire.
Bytes framed(const Bytes &body);
