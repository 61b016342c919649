#include "tests/report_windows/report_window_fixture.h"

#include "client/reports/core/report_dates.h"
#include "client/shell/state/client_state.h"
#include "common/records/record_access.h"
#include "server/reports/report_request.h"
#include "tests/support/test_application.h"

#include <QLabel>
#include <QWidget>

namespace {

std::int32_t addBranch(zelboDatabase &db, const std::string &name, const std::string &letter) {
    Branch branch;
    branch.id = letter;
    branch.name = name;
    branch.po = "P" + letter;
    branch.so = "S" + letter;
    branch.shift = "T" + letter;
    return insertRecord(db, branch);
}

std::int32_t addProduct(zelboDatabase &db, const std::string &name, const std::string &id, double averageCost,
                        std::vector<BranchInfo> rows) {
    Product product;
    product.name = name;
    product.id = id;
    product.barcode = "471" + id;
    product.averageCost = averageCost;
    for (const BranchInfo &row : rows) product.quantity += row.quantity;
    product.branchInfos = std::move(rows);
    return insertRecord(db, product);
}

void addSale(zelboDatabase &db, std::int32_t id, std::int32_t branch, std::int32_t date, std::int32_t employee,
             std::vector<SItem> lines) {
    SO so;
    so.id = id;
    so.branch = branch;
    so.transDate = date;
    so.employee = employee;
    so.items = std::move(lines);
    insertRecord(db, so);
}

void addPurchase(zelboDatabase &db, std::int32_t id, std::int32_t supplier, std::int32_t branch, std::int32_t date,
                 std::vector<PItem> lines) {
    PO po;
    po.id = id;
    po.supplier = supplier;
    po.branch = branch;
    po.transDate = date;
    po.pItems = std::move(lines);
    insertRecord(db, po);
}

}  // namespace

ReportWindowTest::ReportWindowTest()
    : server({[](RequestTable &table, zelboDatabase &database) { registerReportHandler(table, database); }}) {
    testApplication();
    const std::int32_t admin = server.adminOid();
    server.withDatabase([&](zelboDatabase &db) {
        mainShop = addBranch(db, "總店", "A");
        branchShop = addBranch(db, "分店", "B");
        // Rows are {branch, quantity, bound}.
        oolong = addProduct(db, "烏龍茶", "A001", 10.0, {{mainShop, 50, 60}, {branchShop, 5, 0}});
        greenTea = addProduct(db, "綠茶", "A002", 2.0, {{mainShop, 3, 0}, {branchShop, 1200, 0}});
        coffee = addProduct(db, "咖啡", "A003", 1.5, {{mainShop, 7, 0}});
        // Lines are {quantity, product, cost} and {price, quantity, product}.
        Supplier named;
        named.name = "供應商甲";
        supplier = insertRecord(db, named);
        addPurchase(db, 1, supplier, mainShop, noon(10), {{8.0f, 30, oolong}});
        addSale(db, 1, mainShop, noon(5), admin, {{5, oolong, 10.0}, {2, greenTea, 2.0}});
        addSale(db, 2, branchShop, noon(5), admin, {{1000, greenTea, 2.0}});
        addSale(db, 3, mainShop, noon(3), admin, {{7, greenTea, 2.0}});
        addPurchase(db, 2, supplier, mainShop, noon(2), {{8.0f, 20, oolong}});
    });
    connection = server.login();
    ClientState &state = clientState();
    state.branchOids = {mainShop, branchShop};
    state.branchNames = {"總店", "分店"};
    state.companyName = "測試公司";
}

ReportWindowTest::~ReportWindowTest() {
    clientState() = ClientState{};
}

std::int32_t ReportWindowTest::noon(int daysAgo) { return dayStartStamp(day(daysAgo)) + 12 * 3600; }

ModalScript::Step ReportWindowTest::readLabels(QString &into) {
    return [&into](QWidget *modal) {
        for (QLabel *label : modal->findChildren<QLabel *>()) into += label->text();
    };
}

QString ReportWindowTest::nextMessage(const std::function<void()> &open) {
    QString text;
    ModalScript script({readLabels(text), ModalScript::pressKey(Qt::Key_Escape)});
    open();
    EXPECT_TRUE(script.ran());
    return text;
}
