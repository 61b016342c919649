/*
 * Round-trips one sample of each record type through insertRecord, loadRecord, updateRecord and
 * removeRecord on a freshly opened database. Whole records are compared with ==, so every stored
 * column and every array must come back intact. Single settings records go through saveSingle and
 * loadSingle, which replace their row instead of adding a new one. Further cases check that a
 * version of 127 comes back as -128 after an increment, that a product cannot have two rows for
 * one branch, and that the branch lookup uses its two-column index. The last case checks that open
 * adds columns missing from a stored table and keeps its rows.
 */
#include "common/db/db_exception.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "tests/db/temp_folder.h"

#include <algorithm>

namespace {

// A record of each type with every field away from its default, so a column
// that is not stored or read back shows up as a difference.
template <class T>
T sample();

// Every field is set, including a negative quantity, version -128 and branchInfos in unsorted
// order, so a lost sign or a sorted load would show as a difference.
template <>
Product sample() {
    Product p;
    p.barcode = "4710001";
    p.category = 11;
    p.id = "P-001";
    p.name = "綠茶";
    p.description1 = "第一行";
    p.description2 = "second";
    p.purchaseCost = 12.25f;
    // averageCost has more digits than a float holds, so storing it with float precision would
    // fail the comparison.
    p.averageCost = 11.123456789;
    p.quantity = -3;
    p.employee = 21;
    p.lastUpdate = 1700000000;
    p.branchInfos = {{31, 5, 2}, {33, -8, 0}, {32, 0, 7}};
    p.printBarcode = true;
    p.version = -128;
    return p;
}
template <>
ProductCategory sample() {
    // oid starts at 0 and insertRecord fills it in, as the test checks through written.oid.
    return {.name = "飲品", .id = "C1", .oid = 0, .version = 3};
}
template <>
CustomerCategory sample() {
    return {.name = "批發", .id = "K1", .oid = 0, .version = 4};
}
template <>
Branch sample() {
    return {.id = "B1", .name = "旺角店", .po = "PO", .poId = 7, .so = "SO", .soId = 8, .shift = "SH", .shiftId = 9,
            .oid = 0, .version = 1};
}
template <>
Supplier sample() {
    return {.id = "S1", .name = "大同", .address1 = "a1", .address2 = "a2", .address3 = "a3", .address4 = "a4",
            .person = "陳", .telephone = "t", .fax = "f", .email = "e@x", .remark = "r", .lastUpdate = 5,
            .employee = 2, .version = 6, .oid = 0};
}
template <>
Customer sample() {
    return {.id = "C9", .name = "王", .address1 = "a1", .address2 = "a2", .address3 = "a3", .address4 = "a4",
            .person = "p", .telephone = "t", .fax = "f", .email = "e", .remark = "r", .category = 4,
            .lastUpdate = 6, .employee = 3, .version = 127, .oid = 0};
}
template <>
Employee sample() {
    return {.id = "ADMIN", .name = "管理員", .password = "$argon2id$hash", .permission = 255, .oid = 0,
            .version = 2, .remark = "r", .insertPermission = 63, .updatePermission = 31,
            .deletePermission = 7, .email = "e", .telephone = "t", .branch = 31, .messageDate = 99,
            .hdsn = 0x1234abcd};
}
template <>
EmpMsg sample() {
    return {.transDate = 1000, .from = 1, .to = 0, .message = "第一行\r\n第二行", .version = 5, .oid = 0};
}
template <>
PO sample() {
    return {.id = 12, .transDate = 2000, .supplier = 4, .pItems = {{1.5f, 10, 41}, {2.75f, -1, 40}},
            .employee = 2, .branch = 31, .oid = 0, .cancel = true, .remark = "D-1", .payDate = 0,
            .remark2 = "備註"};
}
template <>
SO sample() {
    return {.id = 13, .transDate = 3000, .customer = 0, .items = {{3, 42, 9.5}, {1, 41, 0.25}},
            .employee = 2, .branch = 31, .oid = 0, .cancel = false, .remark = "r"};
}
template <>
Shift sample() {
    return {.id = 14, .transDate = 4000, .items = {{5, 43}, {6, 41}, {7, 42}}, .employee = 2, .from = 31,
            .to = 32, .oid = 0, .cancel = true};
}
template <>
Stock sample() {
    return {.transDate = 5000, .product = 41, .employee = 2, .branch = 32, .cost = 3.5, .oid = 0,
            .quantity = -4, .cancel = false};
}
template <>
BarcodeSetup sample() {
    BarcodeSetup setup = defaultBarcodeSetup();
    // An empty font description checks that an empty array also comes back as stored.
    setup.string3Font = {};
    setup.version = 9;
    return setup;
}

// Typed fixture: each record type gets its own test against a database opened as "QuilloNet" in
// the temp folder, and openErrorText explains a failed open.
template <class T>
class RecordRoundTrip : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The open must succeed before any record call, since the ASSERT stops the test otherwise.
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    }
    zelboDatabase db;
};

using OidRecordTypes = ::testing::Types<Product, ProductCategory, CustomerCategory, Branch, Supplier, Customer,
                                        Employee, EmpMsg, PO, SO, Shift, Stock, BarcodeSetup>;
// Runs InsertLoadUpdateRemove once for each of the 13 types listed.
TYPED_TEST_SUITE(RecordRoundTrip, OidRecordTypes);

TYPED_TEST(RecordRoundTrip, InsertLoadUpdateRemove) {
    zelboDatabase &db = this->db;
    TypeParam written = sample<TypeParam>();
    // insertRecord returns the new oid and also writes it into written, so the comparisons below
    // include it.
    const std::int32_t oid = insertRecord(db, written);
    EXPECT_GT(oid, 0);
    EXPECT_EQ(written.oid, oid);

    // read starts default-constructed, so the equality check proves that loadRecord filled in
    // every field.
    TypeParam read;
    ASSERT_TRUE(loadRecord(db, oid, read));
    EXPECT_EQ(read, written);

    // A changed record, its arrays reversed, comes back as changed.
    TypeParam changed = read;
    // The requires-expressions choose at compile time the changes each type supports: version is
    // bumped, arrays are reversed, and items loses its last entry, so a new array order or length
    // must also reach the database.
    if constexpr (requires { changed.version; }) ++changed.version;
    if constexpr (requires { changed.branchInfos; }) std::reverse(changed.branchInfos.begin(), changed.branchInfos.end());
    if constexpr (requires { changed.pItems; }) std::reverse(changed.pItems.begin(), changed.pItems.end());
    if constexpr (requires { changed.items; }) changed.items.pop_back();
    EXPECT_TRUE(updateRecord(db, changed));
    EXPECT_EQ(loadRecord<TypeParam>(db, oid), changed);

    // After removal the oid loads nothing, an update of the removed record reports false, and oid
    // 0 (insert only returns oids above 0) has no record.
    EXPECT_TRUE(removeRecord(db, changed));
    EXPECT_FALSE(loadRecord(db, oid, read));
    EXPECT_FALSE(updateRecord(db, changed));
    EXPECT_FALSE(loadRecord<TypeParam>(db, 0).has_value());
}

// Reuses the fixture's opened database for tests outside the typed suite; RecordRoundTrip's body
// never uses its template argument.
class SettingsRecords : public RecordRoundTrip<ServerSetup> {};

TEST_F(SettingsRecords, SingleRecordsAreReplacedInPlace) {
    ServerSetup setup;
    // A fresh database holds no ServerSetup, so loadSingle reports false.
    EXPECT_FALSE(loadSingle(db, setup));
    setup.port = 9000;
    saveSingle(db, setup);
    setup.maxCount = 50;
    setup.autoStart = false;
    // The second save must replace the first one; the count query below checks that only one row
    // remains.
    saveSingle(db, setup);
    ServerSetup read;
    ASSERT_TRUE(loadSingle(db, read));
    EXPECT_EQ(read, setup);

    BackupRecord backup;
    backup.lastBackupDate = 86400;
    backup.totalBackup = 127;
    backup.lastBackup = -1;
    backup.path = "/srv/備份";
    backup.backupPath = true;
    saveSingle(db, backup);
    BackupRecord readBackup;
    ASSERT_TRUE(loadSingle(db, readBackup));
    EXPECT_EQ(readBackup, backup);

    // A total of 2 from both tables means each single record kept exactly one row through its
    // saves.
    SqlStatement count(db, "SELECT (SELECT count(*) FROM ServerSetup) + (SELECT count(*) FROM BackupRecord)");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 2);

    // A BarcodeSetup stored with insertRecord is also found by loadSingle, so both functions read
    // the same row.
    BarcodeSetup label = defaultBarcodeSetup();
    insertRecord(db, label);
    BarcodeSetup readLabel;
    ASSERT_TRUE(loadSingle(db, readLabel));
    EXPECT_EQ(readLabel, label);
}

TEST_F(SettingsRecords, VersionWrapsFrom127ToMinus128) {
    ProductCategory category;
    category.version = 127;
    insertRecord(db, category);
    ++category.version;
    updateRecord(db, category);
    // The stored version must come back as -128 after 127 is incremented, not as 128.
    EXPECT_EQ(loadRecord<ProductCategory>(db, category.oid)->version, -128);
}

TEST_F(SettingsRecords, ProductBranchRowsAreUniquePerBranch) {
    Product product;
    // Two rows for branch 31 break the uniqueness rule, and insertRecord reports this by throwing
    // dbException.
    product.branchInfos = {{31, 1, 0}, {31, 2, 0}};
    EXPECT_THROW(insertRecord(db, product), dbException);
}

TEST_F(SettingsRecords, ProductBranchLookupUsesTheProductBranchIndex) {
    SqlStatement plan(db, "EXPLAIN QUERY PLAN SELECT quantity FROM BranchInfo WHERE product = ? AND branch = ?");
    std::string detail;
    while (plan.step()) detail += plan.columnText(3) + "\n";
    EXPECT_NE(detail.find("idx_BranchInfo_product_branch (product=? AND branch=?)"), std::string::npos) << detail;
}

TEST_F(SettingsRecords, OpenAddsMissingColumnsAndKeepsStoredData) {
    db.execute("DROP TABLE Customer");
    // Replaces Customer with a table that has only three of its columns and one row; the reopen
    // must add the rest without losing that row.
    db.execute("CREATE TABLE Customer (oid INTEGER PRIMARY KEY, id TEXT, name TEXT)");
    db.execute("INSERT INTO Customer (oid, id, name) VALUES (5, 'C5', '舊客戶')");
    db.close();
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    Customer customer;
    ASSERT_TRUE(loadRecord(db, 5, customer));
    EXPECT_EQ(customer.name, "舊客戶");
    // A column added by the reopen reads as 0 for the old row, and the update shows it can then be
    // written.
    EXPECT_EQ(customer.category, 0);
    customer.category = 3;
    EXPECT_TRUE(updateRecord(db, customer));
}

}  // namespace
