/*
 * Sets up and tears down the staff message fixture. It starts a TestServer with the record and
 * list handlers and three employees, each logged in on a connection of their own. Its helpers
 * switch the global client state to one employee, build that employee's message list, and read or
 * write records straight in the server's database. listOf calls actAs before it creates the form,
 * so the form is always built under that employee's state. The two free functions build
 * ModalScript steps that fill or read the plain text edit named "message" in whatever modal they
 * are given.
 */
#include "tests/client_messages/message_fixture.h"

#include "client/shell/state/client_state.h"
#include "common/records/record_access.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/list/list_page_size.h"
#include "tests/support/test_application.h"

#include <QPlainTextEdit>

void StaffMessages::SetUp() {
    testApplication();
    // The page size is set to 25 before the server is made; the paging tests expect 1-25, 26-50
    // and 51-61 from it.
    setListPageSize(25);
    server = std::make_unique<TestServer>(std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &database) {
        registerRecordHandlers(table, database);
        registerListHandler(table, database);
    }});
    // All three colleagues share one password and one permission value. Each gets the oid
    // addEmployee returns, the display name used in the grids, and the connection from login.
    for (auto [who, id, name] : {std::tuple{&amy, "AMY", "陳美"}, {&ben, "BEN", "李斌"}, {&cat, "CAT", "張貓"}}) {
        who->oid = server->addEmployee(id, "PW", 0x1FFFF, 0, name);
        who->name = name;
        who->connection = server->login(id, "PW");
    }
    // The whole fixture stops here unless all three logins have completed, so no test starts with
    // a half-logged-in set.
    ASSERT_TRUE(server->waitForLogins(3));
}

void StaffMessages::TearDown() {
    // Connections are dropped before the server is destroyed. The global client state is then put
    // back to a default ClientState so the next test does not inherit the last employee.
    for (Colleague *who : {&amy, &ben, &cat}) who->connection.reset();
    server.reset();
    clientState() = ClientState{};
}

void StaffMessages::actAs(const Colleague &who) {
    ClientState &state = clientState();
    // The state is reset first so nothing from the previous employee survives. Only the oid,
    // display name and working folder are filled in.
    state = ClientState{};
    state.currentEmployee.oid = who.oid;
    state.employeeDisplayName = who.name;
    state.workingFolder = server->folder();
}

std::unique_ptr<TEmpMsgListForm> StaffMessages::listOf(const Colleague &who) {
    actAs(who);
    auto list = std::make_unique<TEmpMsgListForm>(nullptr);
    list->setConnection(who.connection.get());
    list->refreshList();
    return list;
}

std::int32_t StaffMessages::storeMessage(const Colleague &from, std::int32_t to, const std::string &text,
                                         dbDateTime at) {
    EmpMsg message;
    message.transDate = at;
    message.from = from.oid;
    message.to = to;
    message.message = text;
    std::int32_t oid = 0;
    // The message is inserted directly into the database rather than sent as a request, so `from`
    // stays exactly as given. The new oid leaves the lambda through the captured variable.
    server->withDatabase([&](zelboDatabase &database) { oid = insertRecord(database, message); });
    return oid;
}

void StaffMessages::readUpTo(const Colleague &who, dbDateTime at) {
    server->withDatabase([&](zelboDatabase &database) {
        Employee employee;
        // A failing ASSERT inside this lambda only returns from the lambda, not from the test that
        // called readUpTo.
        ASSERT_TRUE(loadRecord(database, who.oid, employee));
        employee.messageDate = at;
        ASSERT_TRUE(updateRecord(database, employee));
    });
}

EmpMsg StaffMessages::stored(std::int32_t oid) {
    EmpMsg message;
    server->withDatabase([&](zelboDatabase &database) { loadRecord(database, oid, message); });
    return message;
}

QStringList columnTexts(const ListWindow &list, int column) {
    QStringList texts;
    // Row 0 is the header, so only data rows are collected; a list with no data gives an empty
    // QStringList.
    for (int row = 1; row < list.grid->grid().rows(); ++row) texts << list.grid->grid().cell(row, column);
    return texts;
}

ModalScript::Step writeMessage(const QString &text) {
    // The text is captured by copy, so the step outlives the caller's argument; the memo is found
    // by its object name.
    return [text](QWidget *modal) {
        auto *memo = modal->findChild<QPlainTextEdit *>("message");
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(text);
    };
}

ModalScript::Step readMemo(QString &into) {
    // `into` is captured by reference, so the caller's QString must still exist when the script
    // runs the step.
    return [&into](QWidget *modal) {
        auto *memo = modal->findChild<QPlainTextEdit *>("message");
        ASSERT_NE(memo, nullptr);
        into = memo->toPlainText();
    };
}
