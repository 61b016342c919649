/*
 * Gives every list window test a fresh client state logged in as the server's admin with every
 * right, and clears that state and any pending doubts afterwards. gridColumn reads one grid
 * column's cell texts.
 */
#include "tests/client_lists/list_window_fixture.h"

#include "client/shell/lists/list_window.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/state/client_state.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

void ListWindowTest::SetUp() {
    testApplication();
    RecordServerTest::SetUp();
    ClientState &state = clientState();
    // Resetting the whole state first keeps one test's employee or folder from reaching the next.
    state = ClientState{};
    state.currentEmployee.oid = server->adminOid();
    state.currentEmployee.id = "ADMIN";
    for (std::int32_t *rights : {&state.currentEmployee.permission, &state.currentEmployee.insertPermission,
                                 &state.currentEmployee.updatePermission, &state.currentEmployee.deletePermission})
        *rights = 0x1FFFF;  // ADMIN's, as stored at first run
    state.workingFolder = server->folder();
}

void ListWindowTest::TearDown() {
    // Doubts left pending by one test must not be settled during a later one.
    forgetPendingDoubts();
    RecordServerTest::TearDown();
    clientState() = ClientState{};
}

QStringList gridColumn(ListWindow &list, int column) {
    QStringList texts;
    // A grid holding only its title row gives an empty list.
    for (int row = 1; row < list.grid->grid().rows(); ++row) texts << list.grid->grid().cell(row, column);
    return texts;
}
