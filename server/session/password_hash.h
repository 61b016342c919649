#pragma once
// Employee passwords are stored as salted slow hashes (libsodium's
// crypto_pwhash_str, interactive limits). Verification is slow on purpose:
// callers must not hold the database lock while they verify.
#include <cstdint>
#include <string>

// A new salted hash of the clear password, in the self-describing text form
// that verifyPassword reads back.
std::string hashPassword(const std::string &clear);

// True when `clear` is the password `hash` was made from. An empty stored
// value stands for "no password" and matches only the empty password; any
// other text that is not a hash never matches.
bool verifyPassword(const std::string &hash, const std::string &clear);

// Each hash takes 64 MiB for a moment: at most `passwordHashTurns()` hashes
// and verifications run at once, the others wait their turn (their callers
// hold no database lock), so a storm of logins keeps the server's memory
// within a few hashes' worth.
int passwordHashTurns();

// Holds one of the turns for its lifetime, waiting for one to be free.
// hashPassword and verifyPassword take their own; the tests hold turns to
// see that the others wait.
class PasswordHashTurn {
public:
    PasswordHashTurn();
    ~PasswordHashTurn();
    PasswordHashTurn(const PasswordHashTurn &) = delete;
    PasswordHashTurn &operator=(const PasswordHashTurn &) = delete;
};

// What a test watches of the hashing; nothing is watched unless one is set.
class PasswordHashObserver {
public:
    virtual ~PasswordHashObserver() = default;
    // A hash was made (a refused request makes none).
    virtual void hashMade() {}
    // A hash or a verification has to wait for a turn (its request got as
    // far as its hash). Called on the waiting thread while it holds the
    // turns' lock: it must not take a turn itself.
    virtual void waitsForTurn() {}
};

// Installs the observer (nullptr: none). The caller keeps it alive until it
// is removed again, and removes it only while no hash is being made.
void setPasswordHashObserver(PasswordHashObserver *observer);

// Tests lower the hashing cost to libsodium's minimum so that they run fast;
// only a test calls this (the programs read no switch that weakens a hash).
// Hashes made either way verify either way.
void setFastPasswordHashing(bool fast);
