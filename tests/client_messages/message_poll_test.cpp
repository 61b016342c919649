#include "client/reports/messagelogic/message_poll.h"
#include "tests/client_messages/message_fixture.h"

namespace {

using Step = MessagePoll::Step;

TEST_F(StaffMessages, TheNoticeShowsOnceAndIsArmedAgainByLoginAndByOpeningTheList) {
    // Messages count as new when they are later than the last listing, to the second.
    const dbDateTime now = currentDateTime();
    readUpTo(cat, now - 10);
    MessagePoll poll;
    poll.loggedIn();
    EXPECT_EQ(poll.interval(), std::chrono::milliseconds(30000));
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::nothing);

    storeMessage(amy, 0, "一");
    storeMessage(amy, cat.oid, "二");
    storeMessage(amy, ben.oid, "不是給貓的");
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::announce);
    EXPECT_EQ(newMessagesText(poll.lastCount()), "你有 2 個新信息.");
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::nothing);

    // With the list open every new message refreshes it; its List marks them read.
    poll.listOpened();
    EXPECT_EQ(poll.interval(), std::chrono::milliseconds(5000));
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::refreshList);
    listOf(cat);
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::nothing);
    poll.listClosed();
    EXPECT_EQ(poll.interval(), std::chrono::milliseconds(30000));

    // Opening the list armed the notice again.
    storeMessage(ben, 0, "三", currentDateTime() + 1);
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::announce);
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::nothing);
    poll.loggedIn();
    EXPECT_EQ(poll.tick(*cat.connection, cat.oid), Step::announce);
}

}  // namespace
