/*
 * Sends Login requests to a test server and checks each answer. The cases cover the protocol
 * version, id and password matching, the log-in right, a computer binding, the contents of an
 * accepted reply, the logging of failures, and a session that logs in again. The fixture adds four
 * employees with different rights and sets a company name before each test.
 */
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "server/session/company_name.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The permission bit that allows logging in, which TIED has on its own.
constexpr std::int32_t mayLogIn = 1;

struct LoginCase {
    const char *what;
    std::string id;
    std::string password;
    std::int32_t computer;
    std::int32_t version;
    bool accepted;
    std::int32_t refusal;  // status when not accepted
    bool logged;           // a "登入失敗" line for this id
};

class Login : public ::testing::Test {
protected:
    TestServer server;
    // The arguments here are id, password, permissions, computer (0 for none) and name.
    std::int32_t clerk = server.addEmployee("CLERK", "PASS1", 0x0F, 0, "陳大文");
    // 0x1FFFE has every bit of 0x1FFFF except the log-in bit, so LOCKED is refused.
    std::int32_t locked = server.addEmployee("LOCKED", "PASS2", 0x1FFFE);
    std::int32_t tied = server.addEmployee("TIED", "PASS3", mayLogIn, 12345);
    // An id with a newline and an escape character, for the log test.
    std::int32_t controls = server.addEmployee("BAD\nID\x1B", "PASS4");

    void SetUp() override {
        server.withDatabase([](zelboDatabase &db) { setCompanyName(db, "快樂文具有限公司"); });
    }
};

TEST_F(Login, AnswersEachCaseAsTheRulesSay) {
    // Version 10 is refused as too old and 11 is accepted. Only wrong passwords and missing rights
    // on an existing id write a log line, while unknown ids and version mismatches write none.
    const LoginCase cases[] = {
        {"old protocol", "CLERK", "PASS1", 0, 10, false, VersionMismatch, false},
        {"unknown id", "NOBODY", "PASS1", 0, 11, false, Refused, false},
        {"id in other letter case", "clerk", "PASS1", 0, 11, false, Refused, false},
        {"wrong password", "CLERK", "PASS9", 0, 11, false, Refused, true},
        {"password in other letter case", "CLERK", "pass1", 0, 11, false, Refused, true},
        {"empty password", "CLERK", "", 0, 11, false, Refused, true},
        {"log-in right missing", "LOCKED", "PASS2", 0, 11, false, Refused, true},
        {"other computer", "TIED", "PASS3", 54321, 11, false, Refused, true},
        {"own computer", "TIED", "PASS3", 12345, 11, true, 0, false},
        {"any computer", "CLERK", "PASS1", 54321, 11, true, 0, false},
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t linesBefore = server.logLines().size();
        auto connection = server.connect();
        const LoginReply reply = sendLogin(*connection, c.id, c.password, c.computer, c.version);
        if (c.accepted) {
            EXPECT_GE(reply.status, 1);
        } else {
            EXPECT_EQ(reply.status, c.refusal);
            // A refused reply is exactly 4 bytes, the int32 status.
            EXPECT_EQ(reply.bodyLength, 4u);  // the status and nothing else
        }
        const auto lines = server.logLines();
        // The log grows by one line only in the cases marked as logged.
        ASSERT_EQ(lines.size(), linesBefore + (c.logged ? 1 : 0));
        if (c.logged) {
            // The timestamp, the id and the loopback address must make up the whole line.
            const std::regex line(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d 登入失敗: )" + c.id + R"( IP: 127\.0\.0\.1)");
            EXPECT_TRUE(std::regex_match(lines.back(), line)) << lines.back();
        }
    }
}

TEST_F(Login, AcceptedReplyCarriesTheRecordWithoutItsPasswordAndTheCompanyName) {
    auto connection = server.connect();
    const LoginReply reply = sendLogin(*connection, "CLERK", "PASS1");
    ASSERT_EQ(reply.status, clerk);
    EXPECT_EQ(reply.employee.id, "CLERK");
    EXPECT_EQ(reply.employee.name, "陳大文");
    EXPECT_EQ(reply.employee.permission, 0x0F);
    // The reply carries the password field empty.
    EXPECT_EQ(reply.employee.password, "");
    EXPECT_EQ(reply.companyName, "快樂文具有限公司");
    // An accepted login adds one row to the login list with the employee's oid, name and peer
    // address.
    ASSERT_EQ(server.logins().size(), 1u);
    EXPECT_EQ(server.logins()[0].oid, clerk);
    EXPECT_EQ(server.logins()[0].name, "陳大文");
    EXPECT_EQ(server.logins()[0].ip, "127.0.0.1");
}

TEST_F(Login, IdsCarryingQuotesOrQuerySyntaxAreJustWrongIds) {
    // Each id is compared as plain text, so it matches no employee, is refused, and writes no log
    // line.
    for (const std::string id : {"CLERK' OR '1'='1", "' OR 1=1 --", "CLERK'--", "%", "CLERK\"", "x'); DROP TABLE Employee; --"}) {
        auto connection = server.connect();
        EXPECT_EQ(sendLogin(*connection, id, "PASS1").status, Refused) << id;
    }
    EXPECT_TRUE(server.logLines().empty());
    server.login("CLERK", "PASS1");  // the table is still there
}

TEST_F(Login, ControlCharactersOfAnIdAreNotWrittenRawIntoTheLog) {
    auto connection = server.connect();
    ASSERT_EQ(sendLogin(*connection, "BAD\nID\x1B", "WRONG").status, Refused);
    const auto lines = server.logLines();
    ASSERT_EQ(lines.size(), 1u);
    // Control characters appear as \xNN escapes, with the newline as \x0A and the escape character
    // as \x1B.
    EXPECT_NE(lines[0].find("登入失敗: BAD\\x0AID\\x1B IP:"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find_first_of("\n\x1B"), std::string::npos);
}

TEST_F(Login, VersionCheckTakesNoLock) {
    // The test holds the database lock: a Login that waited for it would
    // time out instead of answering.
    server.withDatabase([&](zelboDatabase &) {
        auto connection = server.connect();
        EXPECT_EQ(sendLogin(*connection, "CLERK", "PASS1", 0, 10).status, VersionMismatch);
    });
}

TEST_F(Login, RepeatedLoginOnOneConnectionRebindsTheSession) {
    auto connection = server.connect();
    ASSERT_EQ(sendLogin(*connection, "CLERK", "PASS1").status, clerk);
    // A second Login on the same connection replaces the session's row instead of adding a new
    // one.
    ASSERT_EQ(sendLogin(*connection, "ADMIN", server.adminPassword()).status, server.adminOid());
    ASSERT_EQ(server.logins().size(), 1u);
    EXPECT_EQ(server.logins()[0].oid, server.adminOid());
    // A refused Login leaves the session as it was.
    ASSERT_EQ(sendLogin(*connection, "CLERK", "WRONG").status, Refused);
    EXPECT_EQ(server.logins()[0].oid, server.adminOid());
}

}  // namespace
