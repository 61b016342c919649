/*
 * Builds the shared test shop for record-handler tests. SetUp starts a TestServer with the record
 * handlers registered and logs in the admin session. It then inserts two branches, a supplier and
 * a product category through ordinary requests and keeps their oids for the document builders. The
 * builders only fill in records with those oids and the admin employee; nothing is sent until a
 * test passes the record to a request function. Stored reads and rights changes go straight to the
 * database through withDatabase instead of through requests.
 */
#include "tests/handlers/record_fixture.h"

#include "common/wire/record_forms.h"
#include "server/handlers/record_handlers.h"

namespace {

// Each prefix is a letter for the document kind followed by the branch prefix, so "N" gives PN, SN
// and TN. The shift counter is 7 only when the purchase counter starts at 12. That yields counters
// 12/1/7 for the first branch and 1/1/1 for the second.
Branch makeBranch(const char *name, const char *prefix, std::int32_t firstPO) {
    Branch branch;
    branch.name = name;
    branch.po = std::string("P") + prefix;
    branch.poId = firstPO;
    branch.so = std::string("S") + prefix;
    branch.soId = 1;
    branch.shift = std::string("T") + prefix;
    branch.shiftId = firstPO == 12 ? 7 : 1;
    return branch;
}

}  // namespace

void RecordFixture::SetUp() {
    TestServerOptions options;
    options.areas = {[](RequestTable &table, zelboDatabase &db) { registerRecordHandlers(table, db); }};
    options.maxClient = 6;
    server = std::make_unique<TestServer>(options);
    admin = server->login();
    north = insertBranch(*admin, makeBranch("北倉", "N", 12));
    south = insertBranch(*admin, makeBranch("南倉", "S", 1));
    Supplier maker;
    maker.name = "大同";
    supplier = insertMaster(*admin, "Supplier", maker, packSupplier);
    ProductCategory group;
    group.name = "文具";
    category = insertMaster(*admin, "ProductCategory", group, packProductCategory);
    // The checks run after all four inserts. A fatal failure in SetUp keeps the test body from
    // running.
    ASSERT_GT(north, 0);
    ASSERT_GT(south, 0);
    ASSERT_GT(supplier, 0);
    ASSERT_GT(category, 0);
}

// The admin session is reset before the server it was opened on.
void RecordFixture::TearDown() {
    admin.reset();
    server.reset();
}

std::int32_t RecordFixture::addProduct(const std::string &name, const std::string &barcode,
                                       const std::vector<std::pair<std::int32_t, std::int32_t>> &rows,
                                       float purchaseCost, double averageCost) {
    Product product;
    product.name = name;
    product.barcode = barcode;
    product.category = category;
    product.purchaseCost = purchaseCost;
    product.averageCost = averageCost;
    std::vector<BranchInfo> sent;
    // Each (branch, quantity) pair becomes a row whose third field is 0.
    for (auto [branch, quantity] : rows) sent.push_back({branch, quantity, 0});
    const std::int32_t oid = insertProduct(*admin, product, sent);
    EXPECT_GT(oid, 0) << "product " << name;
    return oid;
}

// The quantity comes from the stored product, not from a reply. A missing branch row records a
// non-fatal failure and returns 0, so the test goes on.
std::int32_t RecordFixture::rowQuantity(std::int32_t product, std::int32_t branch) {
    for (const BranchInfo &row : stored<Product>(product).branchInfos)
        if (row.branch == branch) return row.quantity;
    ADD_FAILURE() << "product " << product << " has no row for branch " << branch;
    return 0;
}

// Every builder stamps the admin's oid as the employee, even when a test sends the document over
// another session, as the rights tests do.
PO RecordFixture::purchase(std::int32_t branch, std::vector<PItem> lines) const {
    PO order;
    order.supplier = supplier;
    order.branch = branch;
    order.employee = server->adminOid();
    order.pItems = std::move(lines);
    return order;
}

SO RecordFixture::sale(std::int32_t branch, std::vector<SItem> lines, std::int32_t customer) const {
    SO order;
    order.customer = customer;
    order.branch = branch;
    order.employee = server->adminOid();
    order.items = std::move(lines);
    return order;
}

Shift RecordFixture::transfer(std::int32_t from, std::int32_t to, std::vector<ShItem> lines) const {
    Shift moving;
    moving.from = from;
    moving.to = to;
    moving.employee = server->adminOid();
    moving.items = std::move(lines);
    return moving;
}

Stock RecordFixture::adjustment(std::int32_t product, std::int32_t branch, std::int32_t quantity) const {
    Stock change;
    change.transDate = 1700000000;
    change.product = product;
    change.branch = branch;
    change.quantity = quantity;
    change.employee = server->adminOid();
    return change;
}

void RecordFixture::setRights(std::int32_t employee, std::int32_t permission, std::int32_t insert,
                              std::int32_t update, std::int32_t remove) {
    // The employee is loaded and written back inside one database callback. The dereference
    // expects the employee to exist.
    server->withDatabase([&](zelboDatabase &db) {
        Employee record = *loadRecord<Employee>(db, employee);
        record.permission = permission;
        record.insertPermission = insert;
        record.updatePermission = update;
        record.deletePermission = remove;
        updateRecord(db, record);
    });
}
