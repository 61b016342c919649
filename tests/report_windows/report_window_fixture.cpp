/*
 * Builds a report fixture: the constructor starts a server with the report handler, seeds
 * branches, products, a supplier, purchases and sales dated at noon on days counted back from
 * today, logs in, and fills the client state the windows read. The destructor resets that state.
 * The helpers turn day offsets into stamps and script modal windows.
 */
#include "tests/report_windows/report_window_fixture.h"

#include "client/reports/core/report_dates.h"
#include "client/shell/state/client_state.h"
#include "server/reports/report_request.h"
#include "tests/server_support/shop_records.h"
#include "tests/support/test_application.h"

#include <QLabel>
#include <QWidget>

ReportWindowTest::ReportWindowTest()
    : server({[](RequestTable &table, zelboDatabase &database) { registerReportHandler(table, database); }}) {
    testApplication();
    const std::int32_t admin = server.adminOid();
    // Branches and the supplier are added first because their oids go into the product stock rows
    // and the documents.
    server.withDatabase([&](zelboDatabase &db) {
        mainShop = addBranch(db, "總店", "A");
        branchShop = addBranch(db, "分店", "B");
        // Rows are {branch, quantity, bound}.
        oolong = addProduct(db, "烏龍茶", "A001", "471001", 0, 10.0, {{mainShop, 50, 60}, {branchShop, 5, 0}});
        greenTea = addProduct(db, "綠茶", "A002", "471002", 0, 2.0, {{mainShop, 3, 0}, {branchShop, 1200, 0}});
        coffee = addProduct(db, "咖啡", "A003", "471003", 0, 1.5, {{mainShop, 7, 0}});
        // Lines are {quantity, product, cost} and {price, quantity, product}.
        supplier = addSupplier(db, "供應商甲");
        addPurchase(db, 1, supplier, mainShop, noon(10), false, {{8.0f, 30, oolong}});
        addSale(db, 1, mainShop, noon(5), admin, false, {{5, oolong, 10.0}, {2, greenTea, 2.0}});
        addSale(db, 2, branchShop, noon(5), admin, false, {{1000, greenTea, 2.0}});
        addSale(db, 3, mainShop, noon(3), admin, false, {{7, greenTea, 2.0}});
        addPurchase(db, 2, supplier, mainShop, noon(2), false, {{8.0f, 20, oolong}});
    });
    connection = server.login();
    ClientState &state = clientState();
    // The windows pair branchOids and branchNames by position.
    state.branchOids = {mainShop, branchShop};
    state.branchNames = {"總店", "分店"};
    state.companyName = "測試公司";
}

ReportWindowTest::~ReportWindowTest() {
    // A fresh state keeps one test's branches and company name out of the next test.
    clientState() = ClientState{};
}

// For example, noon(0) is today's day start plus 43200 seconds.
std::int32_t ReportWindowTest::noon(int daysAgo) { return dayStartStamp(day(daysAgo)) + 12 * 3600; }

ModalScript::Step ReportWindowTest::readLabels(QString &into) {
    // The lambda holds `into` by reference, so that string must outlive the script.
    return [&into](QWidget *modal) {
        for (QLabel *label : modal->findChildren<QLabel *>()) into += label->text();
    };
}

QString ReportWindowTest::nextMessage(const std::function<void()> &open) {
    QString text;
    // The script is armed before open() so that it handles the modal window open() shows. The
    // returned text stays empty if no window appeared.
    ModalScript script({readLabels(text), ModalScript::pressKey(Qt::Key_Escape)});
    open();
    EXPECT_TRUE(script.ran());
    return text;
}
