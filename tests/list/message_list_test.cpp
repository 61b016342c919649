// Staff messages: the session's own messages only, marked read by listing,
// and the staff logged in now.
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "tests/list/list_client.h"
#include "tests/list/list_fixture.h"

namespace {

// Messages are dated day to day+3, and list() asks for day to day+10 by default, so the default
// window holds all four.
constexpr dbDateTime day = 1700000000;
// Row format passed to readPage for the five columns of each message row: oid, date, sender name,
// recipient name and text.
constexpr const char *messageRow = "tittt";

class MessageListTest : public ListTest {
protected:
    // Four messages: one to the colleague, one from the colleague, one to 0 (everyone) and one
    // between the two other employees, which the admin session must never see.
    void SetUp() override {
        ListTest::SetUp();
        self = server->adminOid();
        colleague = server->addEmployee("B01", "pw", 0x1FFFF, 0, "同事乙");
        other = server->addEmployee("C01", "pw", 0x1FFFF, 0, "同事丙");
        toColleague = message(self, colleague, day, "給乙\n第二行");
        fromColleague = message(colleague, self, day + 1, "abc\ndef");
        broadcast = message(other, 0, day + 2, "公告");
        message(colleague, other, day + 3, "私人");
    }

    // Stores one EmpMsg and returns its oid, so tests can compare listed oids with these.
    std::int32_t message(std::int32_t from, std::int32_t to, dbDateTime when, const std::string &text) {
        EmpMsg record;
        record.from = from;
        record.to = to;
        record.transDate = when;
        record.message = text;
        return store(record);
    }

    // A message reply is a page of messages followed by a two-column list of staff.
    struct MessageReply {
        ListReply page;
        std::vector<ListRow> staff;
    };

    // Sends the employee number, then the date window and condition. Because no bytes may remain
    // after the staff rows, the reply must hold exactly the page and the staff list.
    MessageReply list(WWWconnection &client, std::int32_t employee, const std::string &condition = "",
                      dbDateTime from = day, dbDateTime to = day + 10) {
        EXPECT_TRUE(requestList(client, "EmpMsg", [&](WWWconnection &c) {
            putInt32(c, employee);
            putDocuments(c, from, to, condition, 0);
        }));
        MessageReply reply;
        reply.page = readPage(client, messageRow);
        reply.staff = readRows(client, "tt");
        EXPECT_EQ(unreadBytes(client), 0u);
        return reply;
    }

    // Reads Employee.messageDate straight from the database, so a test can tell whether listing
    // marked the messages read.
    dbDateTime messageDate(std::int32_t employee) {
        dbDateTime date = 0;
        server->withDatabase([&](zelboDatabase &database) { date = loadRecord<Employee>(database, employee)->messageDate; });
        return date;
    }

    // Writes messageDate with plain SQL, bypassing the request, so a test starts from a known
    // value.
    void setMessageDate(std::int32_t employee, dbDateTime date) {
        server->withDatabase([&](zelboDatabase &database) {
            SqlStatement(database, "UPDATE Employee SET messageDate = ? WHERE oid = ?").bindAll(date, employee).run();
        });
    }

    std::int32_t self = 0, colleague = 0, other = 0;
    std::int32_t toColleague = 0, fromColleague = 0, broadcast = 0;
};

// The first column (oid) of each row, as text.
std::vector<std::string> oids(const ListReply &reply) {
    std::vector<std::string> values;
    for (const ListRow &row : reply.rows) values.push_back(row[0]);
    return values;
}

// Turns expected oids into text so they compare directly with oids().
std::vector<std::string> texts(std::initializer_list<std::int32_t> oids) {
    std::vector<std::string> values;
    for (std::int32_t oid : oids) values.push_back(std::to_string(oid));
    return values;
}

TEST_F(MessageListTest, OwnAndBroadcastMessagesNewestFirst) {
    const MessageReply all = list(*admin, self);
    EXPECT_EQ(all.page.total, 3);
    // Newest first: broadcast (day+2), fromColleague (day+1), toColleague (day). The colleague's
    // private message is left out.
    EXPECT_EQ(oids(all.page), texts({broadcast, fromColleague, toColleague}));
    // A message to 0 shows "所有" as its recipient.
    EXPECT_EQ(all.page.rows[0], (ListRow{std::to_string(broadcast), std::to_string(day + 2), "同事丙", "所有", "公告"}));
    // The first line keeps its line feed.
    EXPECT_EQ(all.page.rows[1][4], "abc\n");
    EXPECT_EQ(all.page.rows[2][3], "同事乙");
    EXPECT_EQ(all.page.rows[2][4], "給乙\n");

    // A negative number drops the broadcast and keeps only the two direct messages.
    EXPECT_EQ(oids(list(*admin, -self).page), texts({fromColleague, toColleague}));
    // The condition is appended after " and " and narrows the list to texts containing "abc".
    EXPECT_EQ(oids(list(*admin, self, " and message like '%abc%'").page), texts({fromColleague}));
}

TEST_F(MessageListTest, AnotherEmployeesNumberStillListsOnlyTheSessionsOwn) {
    const dbDateTime untouched = 12345;
    // 12345 is a marker: if it is still there afterwards, no listing marked the colleague's
    // messages read.
    setMessageDate(colleague, untouched);
    for (std::int32_t asked : {colleague, -colleague, other, 0}) {
        SCOPED_TRACE(asked);
        const MessageReply reply = list(*admin, asked);
        for (const ListRow &row : reply.page.rows) EXPECT_NE(row[4], "私人");
    }
    EXPECT_EQ(messageDate(colleague), untouched);
    // Nor can a condition widen the selection.
    const MessageReply widened = list(*admin, self, " and message like '%' or from=" + std::to_string(colleague));
    EXPECT_EQ(widened.page.total, 0);
}

TEST_F(MessageListTest, ListingMarksReadEvenWithoutRows) {
    setMessageDate(self, unsetDate);
    const dbDateTime before = currentDateTime();
    // The window day+100 to day+200 holds no messages, yet the listing still sets messageDate to
    // at least the time taken before it.
    const MessageReply reply = list(*admin, self, "", day + 100, day + 200);
    EXPECT_EQ(reply.page.total, 0);
    EXPECT_GE(messageDate(self), before);

    // A refused condition lists nothing and reads nothing.
    setMessageDate(self, unsetDate);
    // A condition naming the password column is refused: no rows, and messageDate keeps unsetDate.
    const MessageReply refused = list(*admin, self, "and password='x'");
    EXPECT_EQ(refused.page.total, 0);
    EXPECT_EQ(messageDate(self), unsetDate);
}

TEST_F(MessageListTest, StaffLoggedInFollowTheMessages) {
    // The session is kept in a variable so the colleague stays logged in while the list is taken.
    auto colleagueSession = server->login("B01", "pw");
    const MessageReply reply = list(*admin, self);
    std::vector<ListRow> expected;
    // The staff part lists each logged-in employee as oid and name, in the order server->logins()
    // gives.
    for (const LoginRow &row : server->logins()) expected.push_back({std::to_string(row.oid), row.name});
    EXPECT_EQ(reply.staff, expected);
    ASSERT_EQ(reply.staff.size(), 2u);
    EXPECT_EQ(reply.staff[1], (ListRow{std::to_string(colleague), "同事乙"}));
}

TEST_F(MessageListTest, EmployeeGoneAnswersFourBytes) {
    auto colleagueSession = server->login("B01", "pw");
    server->withDatabase([&](zelboDatabase &database) {
        Employee gone;
        gone.oid = colleague;
        // The colleague's Employee record is removed while the colleague is still logged in.
        removeRecord(database, gone);
    });
    ASSERT_TRUE(requestList(*colleagueSession, "EmpMsg", [&](WWWconnection &c) {
        putInt32(c, colleague);
        putDocuments(c, day, day + 10, "", 0);
    }));
    // That session's whole answer is four bytes, a single int32 of 0, with no page and no staff
    // list.
    EXPECT_EQ(colleagueSession->inputLength, 4u);
    EXPECT_EQ(getInt32(*colleagueSession), 0);
}

}  // namespace
