#include "server/session/password_hash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, StoresASaltedHashThatOnlyTheExactPasswordMatches) {
    setFastPasswordHashing(true);
    const std::string hash = hashPassword("KTRVO");
    EXPECT_NE(hash, "KTRVO");
    EXPECT_EQ(hash.find("KTRVO"), std::string::npos);
    EXPECT_NE(hashPassword("KTRVO"), hash);  // salted

    EXPECT_TRUE(verifyPassword(hash, "KTRVO"));
    EXPECT_FALSE(verifyPassword(hash, "ktrvo"));
    EXPECT_FALSE(verifyPassword(hash, "KTRVO "));
    EXPECT_FALSE(verifyPassword(hash, ""));
}

TEST(PasswordHash, EmptyStoredValueMeansNoPasswordAndClearTextNeverMatches) {
    EXPECT_TRUE(verifyPassword("", ""));
    EXPECT_FALSE(verifyPassword("", "X"));
    EXPECT_FALSE(verifyPassword("KTRVO", "KTRVO"));  // a clear text is not a hash
    EXPECT_FALSE(verifyPassword(std::string(500, '$'), "x"));
}

TEST(PasswordHash, HashesOfEitherCostVerify) {
    setFastPasswordHashing(false);
    const std::string slow = hashPassword("秘密");
    setFastPasswordHashing(true);
    EXPECT_TRUE(verifyPassword(slow, "秘密"));
    EXPECT_TRUE(verifyPassword(hashPassword("秘密"), "秘密"));
}
