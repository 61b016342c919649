/*
 * Sets up a test server with record, list and report handlers, seeds two branches, one category
 * and four products stocked only at 總店, then logs in and resets the shared client state to an
 * ADMIN session on both branches. The helpers read results back through the server's database,
 * fake the reader program in the working folder, and capture message box text. TearDown drops the
 * connection, then the server, then the client state.
 */
#include "tests/stock/stock_fixture.h"

#include "client/shell/state/client_state.h"
#include "common/records/record_access.h"
#include "common/records/zelbo_cursor.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/reports/report_request.h"
#include "tests/server_support/shop_records.h"
#include "tests/support/test_application.h"

#include <QLabel>
#include <QWidget>

void StockTest::SetUp() {
    testApplication();
    server = std::make_unique<TestServer>(std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &db) {
        registerRecordHandlers(table, db);
        registerListHandler(table, db);
        registerReportHandler(table, db);
    }});
    server->withDatabase([&](zelboDatabase &db) {
        shop = addBranch(db, "總店", "A");
        other = addBranch(db, "分店", "B");
        tea = addCategory(db, "茶", "T");
        a1 = addProduct(db, "烏龍茶", "P-A1", "A1", tea, 2.0, {{shop, 10, 0}});
        b1 = addProduct(db, "綠茶", "P-B1", "B1", tea, 2.0, {{shop, 4, 0}});
        // C1 and D1 are given category 0, so the 茶 filter leaves them out.
        c1 = addProduct(db, "咖啡", "P-C1", "C1", 0, 2.0, {{shop, 0, 0}});
        d1 = addProduct(db, "紅茶", "P-D1", "D1", 0, 2.0, {{shop, 1, 0}});
    });
    connection = server->login();
    ClientState &state = clientState();
    // Cleared first so nothing from an earlier test carries over.
    state = ClientState{};
    state.currentEmployee.oid = server->adminOid();
    state.currentEmployee.id = "ADMIN";
    state.employeeDisplayName = "ADMIN";
    state.branchOids = {shop, other};
    state.branchNames = {"總店", "分店"};
    state.workingFolder = folder.path();
}

void StockTest::TearDown() {
    connection.reset();
    server.reset();
    clientState() = ClientState{};
}

std::int32_t StockTest::storedQuantity(std::int32_t product) {
    Product stored;
    server->withDatabase([&](zelboDatabase &db) { loadRecord(db, product, stored); });
    for (const BranchInfo &row : stored.branchInfos)
        if (row.branch == shop) return row.quantity;
    // -1 marks a product with no 總店 row, unlike a real quantity of 0.
    return -1;
}

std::vector<Stock> StockTest::storedAdjustments() {
    std::vector<Stock> found;
    server->withDatabase([&](zelboDatabase &db) {
        zelboCursor<Stock> adjustments(db);
        adjustments.selectAll();
        // Walks the cursor until it yields null, copying each stored Stock.
        for (Stock *adjustment = adjustments.current(); adjustment; adjustment = adjustments.next())
            found.push_back(*adjustment);
    });
    return found;
}

void StockTest::readerWillRead(const std::string &lines) {
    folder.write("ready.txt", lines);
    // The shell script copies ready.txt to data.txt; owner_all makes it executable.
    const auto reader = folder.write("IR_Read.exe", "#!/bin/sh\ncp ready.txt data.txt\n");
    std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
}

ModalScript::Step StockTest::readMessage(QString &into) {
    return [&into](QWidget *box) {
        // Appends the text of every label in the box; into is captured by reference and must
        // outlive the step.
        for (QLabel *label : box->findChildren<QLabel *>()) into += label->text();
    };
}
