#pragma once
// A relay between client windows and a test server that cuts one exchange
// on demand, as a flaky network does: either the request never reaches the
// server, or the server stores it and its reply never reaches the client.
// Every other byte passes through unchanged; a cut closes that connection at
// both ends, and the client may connect again through the relay.
//
//     CuttingProxy relay(server->port());
//     relay.cutNext(CuttingProxy::Cut::afterCommit);
//     ... the client's next request is answered by the server, then cut.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CuttingProxy {
public:
    enum class Cut {
        none,
        beforeServer,  // the request is dropped: the server never sees it
        afterCommit,   // the request is served; the reply is dropped
    };

    explicit CuttingProxy(std::uint16_t serverPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy &) = delete;
    CuttingProxy &operator=(const CuttingProxy &) = delete;

    std::string address() const;  // "127.0.0.1:<port>"
    // The next request to arrive, on any connection, is cut this way; with
    // `passFirst`, that many requests pass whole before the one cut (a save
    // that asks the server something before it sends). The mark a save
    // sends before its write (request code SaveMark) is no request here: it
    // passes, and the write after it is the one cut.
    void cutNext(Cut cut, int passFirst = 0) {
        toPass_ = passFirst;
        armed_ = cut;
    }
    // The next mark a save sends is cut this way instead (its write then
    // never goes out).
    void cutNextMark(Cut cut) { markArmed_ = cut; }
    // Runs `watch` on the relay's thread with the first piece of each
    // request before the server gets it, while the client waits for the
    // reply: a test changes what the server holds between two requests of
    // one look-up.
    void watchRequests(std::function<void(std::string_view request)> watch) {
        const std::lock_guard lock(watchLock_);
        watch_ = std::move(watch);
    }
    // How many exchanges have been cut so far.
    int cuts() const { return cuts_; }

private:
    void acceptLoop();
    void relay(int client);
    void watch(std::string_view request);

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<Cut> armed_{Cut::none};
    std::atomic<Cut> markArmed_{Cut::none};
    std::atomic<int> toPass_{0};
    std::atomic<int> cuts_{0};
    std::mutex watchLock_;
    std::function<void(std::string_view)> watch_;
    std::thread acceptor_;
    std::vector<std::thread> relays_;
};
