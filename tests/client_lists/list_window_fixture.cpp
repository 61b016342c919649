#include "tests/client_lists/list_window_fixture.h"

#include "client/shell/lists/list_window.h"
#include "client/shell/state/client_state.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/list/list_page_size.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

void ListWindowTest::SetUp() {
    testApplication();
    setListPageSize(25);
    server = std::make_unique<TestServer>(std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &database) {
        registerRecordHandlers(table, database);
        registerListHandler(table, database);
    }});
    connection = server->login();
    ClientState &state = clientState();
    state = ClientState{};
    state.currentEmployee.oid = server->adminOid();
    state.currentEmployee.id = "ADMIN";
    state.workingFolder = server->folder();
}

void ListWindowTest::TearDown() {
    connection.reset();
    server.reset();
    clientState() = ClientState{};
}

QStringList gridColumn(ListWindow &list, int column) {
    QStringList texts;
    for (int row = 1; row < list.grid->grid().rows(); ++row) texts << list.grid->grid().cell(row, column);
    return texts;
}
