#include "server/session/password_hash.h"

#include <sodium.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

std::atomic<int> fastHashing{-1};  // -1: not decided yet, read the environment

bool useFastHashing() {
    int fast = fastHashing.load();
    if (fast < 0) {
        const char *setting = std::getenv("QUILLO_PWHASH_FAST");
        fast = (setting && std::strcmp(setting, "1") == 0) ? 1 : 0;
        int undecided = -1;
        fastHashing.compare_exchange_strong(undecided, fast);
        fast = fastHashing.load();
    }
    return fast == 1;
}

void initialiseSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    });
}

}  // namespace

void setFastPasswordHashing(bool fast) { fastHashing.store(fast ? 1 : 0); }

std::string hashPassword(const std::string &clear) {
    initialiseSodium();
    const bool fast = useFastHashing();
    const unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, clear.data(), clear.size(), ops, memory) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return hash;
}

bool verifyPassword(const std::string &hash, const std::string &clear) {
    if (hash.empty()) return clear.empty();
    initialiseSodium();
    // crypto_pwhash_str_verify wants a NUL-terminated text of bounded length.
    if (hash.size() >= crypto_pwhash_STRBYTES || hash.find('\0') != std::string::npos) return false;
    return crypto_pwhash_str_verify(hash.c_str(), clear.data(), clear.size()) == 0;
}
