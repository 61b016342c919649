/*
 * Checks that hashPassword gives a salted value that does not contain the password, and that
 * verifyPassword accepts only the exact password. It also checks that hashing and verifying both
 * wait while every PasswordHashTurn is held. setFastPasswordHashing is process-wide state that the
 * tests switch, so a hash made at one cost must still verify at the other.
 */
#include "server/session/password_hash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

TEST(PasswordHash, StoresASaltedHashThatOnlyTheExactPasswordMatches) {
    setFastPasswordHashing(true);
    const std::string hash = hashPassword("KTRVO");
    EXPECT_NE(hash, "KTRVO");
    EXPECT_EQ(hash.find("KTRVO"), std::string::npos);
    EXPECT_NE(hashPassword("KTRVO"), hash);  // salted

    EXPECT_TRUE(verifyPassword(hash, "KTRVO"));
    EXPECT_FALSE(verifyPassword(hash, "ktrvo"));
    EXPECT_FALSE(verifyPassword(hash, "KTRVO "));
    // An empty candidate is rejected against a real hash; only an empty stored value accepts it,
    // as the next test shows.
    EXPECT_FALSE(verifyPassword(hash, ""));
}

TEST(PasswordHash, EmptyStoredValueMeansNoPasswordAndClearTextNeverMatches) {
    EXPECT_TRUE(verifyPassword("", ""));
    EXPECT_FALSE(verifyPassword("", "X"));
    EXPECT_FALSE(verifyPassword("KTRVO", "KTRVO"));  // a clear text is not a hash
    // A long value made only of '$' must be rejected, not taken for a hash.
    EXPECT_FALSE(verifyPassword(std::string(500, '$'), "x"));
}

TEST(PasswordHash, HashesOfEitherCostVerify) {
    setFastPasswordHashing(false);
    const std::string slow = hashPassword("秘密");
    setFastPasswordHashing(true);
    EXPECT_TRUE(verifyPassword(slow, "秘密"));
    EXPECT_TRUE(verifyPassword(hashPassword("秘密"), "秘密"));
}

TEST(PasswordHash, HashesBeyondTheTurnsWaitUntilOneIsFree) {
    using namespace std::chrono_literals;
    setFastPasswordHashing(true);
    const std::string stored = hashPassword("KTRVO");
    std::vector<std::unique_ptr<PasswordHashTurn>> held;
    // Holding every turn makes any further hash or verification wait.
    for (int i = 0; i < passwordHashTurns(); ++i) held.push_back(std::make_unique<PasswordHashTurn>());

    auto hashing = std::async(std::launch::async, [] { return hashPassword("NEW"); });
    auto verifying = std::async(std::launch::async, [&stored] { return verifyPassword(stored, "KTRVO"); });
    // The 300 ms spent here also covers the verifying task, so that task is checked with a 0 ms
    // wait.
    EXPECT_EQ(hashing.wait_for(300ms), std::future_status::timeout) << "a hash ran beyond the turns";
    EXPECT_EQ(verifying.wait_for(0ms), std::future_status::timeout) << "a verification ran beyond the turns";

    // Releasing one turn lets the two waiting calls run one at a time; both get() calls below
    // block until their call ends.
    held.pop_back();  // one turn: both get there, one after the other
    EXPECT_TRUE(verifyPassword(hashing.get(), "NEW"));
    EXPECT_TRUE(verifying.get());
}
