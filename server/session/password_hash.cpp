/*
 * Wraps libsodium's password hashing behind a process-wide counting gate. HashTurns lets at most
 * passwordHashTurns() hashes and verifications run at once, and each one holds a PasswordHashTurn
 * around its libsodium call. Library start-up runs once, on the first hash or verification. The
 * optional observer hears of hashes made and of callers that have to wait.
 */
#include "server/session/password_hash.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

std::atomic<bool> fastHashing{false};
std::atomic<PasswordHashObserver *> hashObserver{nullptr};

void initialiseSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    });
}

class HashTurns {
public:
    void take() {
        std::unique_lock lock(mutex_);
        // The observer hears of a wait only when every turn is busy as the caller arrives.
        if (running_ >= passwordHashTurns())
            if (PasswordHashObserver *observer = hashObserver.load()) observer->waitsForTurn();
        free_.wait(lock, [this] { return running_ < passwordHashTurns(); });
        ++running_;
    }
    void give() {
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        // Notified after the lock is released; each freed turn wakes one waiter.
        free_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable free_;
    int running_ = 0;
};

HashTurns &hashTurns() {
    static HashTurns turns;
    return turns;
}

}  // namespace

int passwordHashTurns() {
    // More hashes at once than cores would only add memory, not speed.
    static const int turns = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    return turns;
}

PasswordHashTurn::PasswordHashTurn() { hashTurns().take(); }

PasswordHashTurn::~PasswordHashTurn() { hashTurns().give(); }

void setPasswordHashObserver(PasswordHashObserver *observer) { hashObserver.store(observer); }

void setFastPasswordHashing(bool fast) { fastHashing.store(fast); }

std::string hashPassword(const std::string &clear) {
    initialiseSodium();
    const bool fast = fastHashing.load();
    // Each hash text records its own limits, which is why a fast hash still verifies once fast
    // hashing is off.
    const unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char hash[crypto_pwhash_STRBYTES];
    // The turn covers only the libsodium call, after start-up has run.
    const PasswordHashTurn turn;
    if (crypto_pwhash_str(hash, clear.data(), clear.size(), ops, memory) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    if (PasswordHashObserver *observer = hashObserver.load()) observer->hashMade();
    return hash;
}

bool verifyPassword(const std::string &hash, const std::string &clear) {
    // An empty stored value takes no turn and starts nothing.
    if (hash.empty()) return clear.empty();
    initialiseSodium();
    // crypto_pwhash_str_verify wants a NUL-terminated text of bounded length.
    if (hash.size() >= crypto_pwhash_STRBYTES || hash.find('\0') != std::string::npos) return false;
    const PasswordHashTurn turn;
    return crypto_pwhash_str_verify(hash.c_str(), clear.data(), clear.size()) == 0;
}
