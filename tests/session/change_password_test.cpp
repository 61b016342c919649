/*
 * Tests the ChangePassword request against a test server. Stored passwords are hashed, the old
 * password must match exactly, and every refusal leaves the record untouched. A session can change
 * only the password of the employee it logged in as. A separate test installs a handler that
 * always answers Ok, to show that the request loop itself refuses the request before login.
 */
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/login_limits.h"
#include "common/records/record_access.h"
#include "server/session/password_hash.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

namespace {

class ChangePasswordTest : public ::testing::Test {
protected:
    TestServer server;
    // This member is initialised after server, so the server already exists when the clerk is
    // added.
    std::int32_t clerk = server.addEmployee("CLERK", "OLD");

    // Loads the employee by oid inside the server's transaction. A failed load is recorded as a
    // test failure and the default record is returned.
    Employee stored(std::int32_t oid) {
        Employee employee;
        server.withDatabase([&](zelboDatabase &db) { EXPECT_TRUE(loadRecord(db, oid, employee)); });
        return employee;
    }
    // Each call opens a fresh connection, so checking a password never touches the caller's
    // session.
    std::int32_t loginStatus(const std::string &password) {
        auto connection = server.connect();
        return sendLogin(*connection, "CLERK", password).status;
    }
};

TEST_F(ChangePasswordTest, FirstRunAdministratorPasswordIsStoredHashed) {
    const Employee admin = stored(server.adminOid());
    EXPECT_NE(admin.password, server.adminPassword());
    EXPECT_TRUE(verifyPassword(admin.password, server.adminPassword()));
}

TEST_F(ChangePasswordTest, RightOldPasswordStoresTheNewOneHashed) {
    auto connection = server.login("CLERK", "OLD");
    // The version is an int8, so the expected value after the change is cast to the same type.
    const std::int8_t versionBefore = stored(clerk).version;
    ASSERT_EQ(sendChangePassword(*connection, "OLD", "NEW"), Ok);

    const Employee after = stored(clerk);
    EXPECT_NE(after.password, "NEW");
    EXPECT_TRUE(verifyPassword(after.password, "NEW"));
    EXPECT_EQ(after.version, static_cast<std::int8_t>(versionBefore + 1));
    EXPECT_EQ(loginStatus("NEW"), clerk);
    // After the change the old password no longer logs in.
    EXPECT_EQ(loginStatus("OLD"), Refused);
}

TEST_F(ChangePasswordTest, RefusalsChangeNothing) {
    const Employee before = stored(clerk);
    auto connection = server.login("CLERK", "OLD");
    EXPECT_EQ(sendChangePassword(*connection, "WRONG", "NEW"), Refused);
    // A lowercase version of the old password is refused too.
    EXPECT_EQ(sendChangePassword(*connection, "old", "NEW"), Refused);
    // An empty new password is refused.
    EXPECT_EQ(sendChangePassword(*connection, "OLD", ""), Refused);

    auto anonymous = server.connect();
    // The same request without a login is refused.
    EXPECT_EQ(sendChangePassword(*anonymous, "OLD", "NEW"), Refused);

    EXPECT_EQ(stored(clerk), before);
    EXPECT_EQ(loginStatus("OLD"), clerk);
}

// A refusal carries the status followed by a reason text.
TEST_F(ChangePasswordTest, AWrongOldPasswordIsRefusedWithItsReasonAfterTheStatus) {
    auto connection = server.login("CLERK", "OLD");
    putText(*connection, "WRONG");
    putText(*connection, "NEW");
    ASSERT_TRUE(sendRequest(*connection, ChangePassword));
    ASSERT_TRUE(receivePacket(*connection));
    EXPECT_EQ(getInt32(*connection), Refused);
    EXPECT_EQ(getText(*connection), "舊密碼錯誤.");
    EXPECT_EQ(loginStatus("OLD"), clerk);
}

TEST_F(ChangePasswordTest, PasswordTooLongForALoginIsRefusedWithAText) {
    auto connection = server.login("CLERK", "OLD");
    putText(*connection, "OLD");
    // A new password of 4082 characters is refused, and the reply text names the 32-character
    // maximum.
    putText(*connection, std::string(4082, 'A'));
    ASSERT_TRUE(sendRequest(*connection, ChangePassword));
    ASSERT_TRUE(receivePacket(*connection));
    EXPECT_EQ(getInt32(*connection), Refused);
    EXPECT_EQ(getText(*connection), "密碼最多32個字.");
    EXPECT_EQ(loginStatus("OLD"), clerk);

    // A password exactly maxPasswordLength long is accepted and logs in, so the limit is
    // inclusive.
    const std::string longest(maxPasswordLength, 'L');
    ASSERT_EQ(sendChangePassword(*connection, "OLD", longest), Ok);
    EXPECT_EQ(loginStatus(longest), clerk);
}

TEST_F(ChangePasswordTest, AppliesOnlyToTheSessionsOwnEmployee) {
    auto connection = server.login("CLERK", "OLD");
    // The administrator's password is not the clerk's to change, even when
    // the clerk knows it.
    ASSERT_EQ(sendChangePassword(*connection, server.adminPassword(), "MINE"), Refused);
    // The refused attempt did not end the session, since this request on the same connection
    // succeeds.
    ASSERT_EQ(sendChangePassword(*connection, "OLD", "MINE"), Ok);
    EXPECT_TRUE(verifyPassword(stored(server.adminOid()).password, server.adminPassword()));
}

}  // namespace

namespace {

TEST(ChangePasswordGate, RequestLoopRefusesItBeforeLogin) {
    // A stand-in that accepts everything: only the loop's login gate can
    // refuse the anonymous request.
    TestServer server({[](RequestTable &table, zelboDatabase &) {
        // Answers Ok to any ChangePassword request that reaches it.
        table[ChangePassword] = [](WWWconnection &connection) {
            if (receivePacket(connection)) putInt32(connection, Ok);
            return 1;
        };
    }});
    // Before login the loop answers Refused without reaching the handler. After login the
    // handler's Ok comes through.
    EXPECT_EQ(sendChangePassword(*server.connect(), "KTRVO", "NEW"), Refused);
    EXPECT_EQ(sendChangePassword(*server.login(), "KTRVO", "NEW"), Ok);
}

}  // namespace
