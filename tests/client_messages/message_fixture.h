#pragma once
// Staff message tests: a real server with three employees, each logged in
// on a connection of his own, and the client state switched to whichever
// of them a step acts as.
#include "client/reports/messages/emp_msg_list_form.h"
#include "common/core/date_time.h"
#include "tests/server_support/test_server.h"
#include "tests/support/reopen_script.h"
#include "tests/support/script_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct Colleague {
    std::int32_t oid = 0;
    std::string name;
    std::unique_ptr<WWWconnection> connection;
};

class StaffMessages : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The client state of that employee; a list window on his connection.
    void actAs(const Colleague &who);
    std::unique_ptr<TEmpMsgListForm> listOf(const Colleague &who);
    // Stores a message as the server would (version 0), sent at `at`.
    std::int32_t storeMessage(const Colleague &from, std::int32_t to, const std::string &text,
                              dbDateTime at = currentDateTime());
    // Sets the time up to which the employee has read his messages.
    void readUpTo(const Colleague &who, dbDateTime at);
    EmpMsg stored(std::int32_t oid);

    std::unique_ptr<TestServer> server;
    Colleague amy, ben, cat;
};

QStringList columnTexts(const ListWindow &list, int column);
// Puts the text into the message window's memo.
ModalScript::Step writeMessage(const QString &text);
ModalScript::Step readMemo(QString &into);
