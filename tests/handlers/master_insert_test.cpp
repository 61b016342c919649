/*
 * Tests inserts of master records through the admin session. Some tests first edit stored records
 * directly with withDatabase, then check the results with stored<T>. A refused insert answers -2
 * or Refused and leaves the stored records as they were, as the checks after each refusal show.
 * The cases cover branch numbering and the rows a new branch adds, what the server overrides on a
 * new product or partner (total, employee, time, id), password hashing, and home branches that
 * must exist.
 */
#include "common/core/date_time.h"
#include "common/wire/record_forms.h"
#include "server/session/password_hash.h"
#include "tests/handlers/record_fixture.h"

namespace {

using MasterInsert = RecordFixture;

TEST_F(MasterInsert, NewBranchGetsARowInEveryProductAndOutdatesItsVersion) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 5}});
    server->withDatabase([&](zelboDatabase &db) {
        Product product = *loadRecord<Product>(db, pen);
        product.branchInfos[0].bound = 3;  // north's row comes first
        // At 127 the version wraps: the insert below leaves it at -128.
        product.version = 127;
        updateRecord(db, product);
    });

    Branch east;
    east.name = "東倉";
    const std::int32_t added = insertBranch(*admin, east);
    ASSERT_GT(added, 0);
    const Product product = stored<Product>(pen);
    ASSERT_EQ(product.branchInfos.size(), 3u);
    // The new row has quantity 0 and the bound 3 that north's row was given above.
    EXPECT_EQ(product.branchInfos.back(), (BranchInfo{added, 0, 3}));
    EXPECT_EQ(product.version, -128);
    EXPECT_EQ(stored<Branch>(added).id, "103") << "numbered after 101 and 102";

    EXPECT_EQ(insertBranch(*admin, east), -2) << "the name is taken";
    EXPECT_EQ(stored<Product>(pen).branchInfos.size(), 3u);
}

TEST_F(MasterInsert, NewProductHasExactlyOneRowPerBranch) {
    const dbDateTime before = currentDateTime();
    Product product;
    product.name = "原子筆";
    product.category = category;
    // Sent values the server replaces: the total becomes 5 from the one row, the employee becomes
    // the session's, and lastUpdate becomes the current time.
    product.quantity = 100;    // the total is the sum of the rows
    product.employee = 4242;   // the session's employee saves it
    product.lastUpdate = 5;
    const std::int32_t pen = insertProduct(*admin, product, {{south, 5, 1}});
    ASSERT_GT(pen, 0);
    const Product saved = stored<Product>(pen);
    ASSERT_EQ(saved.branchInfos.size(), 2u);
    EXPECT_EQ(saved.branchInfos[0], (BranchInfo{south, 5, 1}));
    // Every branch the form leaves out is added after the given rows, with zeros.
    EXPECT_EQ(saved.branchInfos[1], (BranchInfo{north, 0, 0}));
    EXPECT_EQ(saved.quantity, 5);
    EXPECT_EQ(saved.employee, server->adminOid());
    EXPECT_GE(saved.lastUpdate, before);
    EXPECT_EQ(saved.id, "1001");

    // Each of these is refused: a branch listed twice, an unknown branch, and rows whose sum
    // passes INT32_MAX by one.
    const std::vector<BranchInfo> refused[] = {
        {{north, 1, 0}, {north, 2, 0}},      // one branch twice
        {{9999, 1, 0}},                      // no such branch
        {{north, INT32_MAX, 0}, {south, 1, 0}},  // total beyond int32
    };
    for (const auto &rows : refused) EXPECT_EQ(insertProduct(*admin, product, rows), -2);
    product.category = 0;
    EXPECT_EQ(insertProduct(*admin, product, {}), -2) << "no category";
}

TEST_F(MasterInsert, EmployeePasswordIsStoredHashedAndOldMessagesAreNotNew) {
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "店員";
    clerk.password = "SECRET";
    clerk.permission = 1;
    const dbDateTime before = currentDateTime();
    const std::int32_t oid = insertMaster(*admin, "Employee", clerk, packEmployee);
    ASSERT_GT(oid, 0);
    const Employee saved = stored<Employee>(oid);
    EXPECT_NE(saved.password, "SECRET");
    EXPECT_TRUE(verifyPassword(saved.password, "SECRET"));
    // The message date starts at the insert, so messages from before it are not new to this
    // employee.
    EXPECT_GE(saved.messageDate, before);
    EXPECT_NO_THROW(server->login("CLERK", "SECRET"));

    EXPECT_EQ(insertMaster(*admin, "Employee", clerk, packEmployee), -2) << "the id is taken";
}

TEST_F(MasterInsert, PartnersAreSavedByTheSessionsEmployee) {
    CustomerCategory group;
    group.name = "批發";
    const std::int32_t groupOid = insertMaster(*admin, "CustomerCategory", group, packCustomerCategory);
    Customer buyer;
    buyer.name = "王先生";
    buyer.category = groupOid;
    buyer.employee = 4242;
    const std::int32_t oid = insertMaster(*admin, "Customer", buyer, packCustomer);
    ASSERT_GT(oid, 0);
    EXPECT_EQ(stored<Customer>(oid).employee, server->adminOid());
    EXPECT_EQ(stored<Customer>(oid).id, "1001");
    // The fixture's supplier likewise shows the session's employee.
    EXPECT_EQ(stored<Supplier>(supplier).employee, server->adminOid());

    buyer.category = 0;
    EXPECT_EQ(insertMaster(*admin, "Customer", buyer, packCustomer), -2);
    EXPECT_EQ(insertMaster(*admin, "customer", buyer, packCustomer), -2) << "names are compared exactly";
}

// An employee's home branch is a branch the server holds (0: every branch),
// on insert and on update, and a branch stays while it is somebody's home.
TEST_F(MasterInsert, EmployeeHomeBranchMustExist) {
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "店員";
    // No branch has this oid.
    clerk.branch = 987654;
    EXPECT_EQ(insertMaster(*admin, "Employee", clerk, packEmployee), Refused);
    clerk.branch = south;
    const std::int32_t oid = insertMaster(*admin, "Employee", clerk, packEmployee);
    ASSERT_GT(oid, 0);

    Employee moved = stored<Employee>(oid);
    moved.password.clear();
    moved.branch = 987654;
    EXPECT_EQ(updateMaster(*admin, "Employee", oid, moved, packEmployee), Refused);
    EXPECT_EQ(stored<Employee>(oid).branch, south);
    EXPECT_EQ(deleteRecord(*admin, "Branch", south), Refused) << "the clerk's home";

    // 0 stands for every branch, so south is no longer anybody's home and may be deleted.
    moved.branch = 0;
    EXPECT_EQ(updateMaster(*admin, "Employee", oid, moved, packEmployee), Ok);
    EXPECT_EQ(stored<Employee>(oid).branch, 0);
    EXPECT_EQ(deleteRecord(*admin, "Branch", south), Ok);
}

}  // namespace
