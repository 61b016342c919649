/*
 * Unpacks bodies packed from sent records onto records that already hold stored values. The tests
 * expect the fields a form carries to be overwritten. Fields outside the form, such as branch
 * infos, messageDate, cost and purchase items, must keep their stored values. A stored oid must
 * survive even when the form carries one, while a record without one takes the oid from the wire.
 */
#include "form_cases.h"

#include "common/wire/record_forms.h"

#include <gtest/gtest.h>

namespace {

template <class Record>
Bytes packed(const Record &record, void (*pack)(const Record &, WWWconnection &)) {
    WWWconnection connection;
    pack(record, connection);
    return packedBytes(connection);
}

}  // namespace

TEST(UnpackOverStoredRecord, KeepsIdentityAndEveryFieldTheFormDoesNotCarry) {
    Product sent;
    sent.name = "new";
    // The sent oid differs from the stored one, so the check shows which value survived.
    sent.oid = 5000;
    Product stored;
    stored.oid = 7;
    stored.branchInfos = {{1, 10, 2}, {3, 30, 4}};
    // The connection is reused, since each receiveBody call replaces the body and resets the read
    // position.
    WWWconnection c;
    receiveBody(c, packed(sent, packProduct));
    unpackProduct(stored, c);
    EXPECT_EQ(stored.name, "new");
    EXPECT_EQ(stored.oid, 7);
    ASSERT_EQ(stored.branchInfos.size(), 2u);
    EXPECT_EQ(stored.branchInfos[1].quantity, 30);

    Employee storedEmployee;
    storedEmployee.oid = 8;
    storedEmployee.messageDate = 777;
    // A default Employee is packed, so every carried field changes while oid and messageDate must
    // not.
    receiveBody(c, packed(Employee{}, packEmployee));
    unpackEmployee(storedEmployee, c);
    EXPECT_EQ(storedEmployee.oid, 8);
    EXPECT_EQ(storedEmployee.messageDate, 777);

    Stock storedAdjustment;
    storedAdjustment.oid = 9;
    storedAdjustment.cost = 3.5;
    receiveBody(c, packed(Stock{}, packStock));
    unpackStock(storedAdjustment, c);
    EXPECT_EQ(storedAdjustment.oid, 9);
    EXPECT_EQ(storedAdjustment.cost, 3.5);

    PO storedOrder;
    storedOrder.oid = 10;
    storedOrder.pItems = {{1.0f, 2, 3}};
    receiveBody(c, packed(PO{}, packPOHeader));
    unpackPOHeader(storedOrder, c);
    EXPECT_EQ(storedOrder.oid, 10);
    EXPECT_EQ(storedOrder.pItems.size(), 1u);
}

TEST(UnpackOverStoredRecord, TheOidOnTheWireFillsOnlyARecordWithoutOne) {
    Branch sent;
    sent.name = "Main";
    sent.oid = 5000;
    const Bytes branchBody = packed(sent, packBranch);
    WWWconnection c;

    Branch stored;
    stored.oid = 15;
    receiveBody(c, branchBody);
    unpackBranch(stored, c);
    EXPECT_EQ(stored.oid, 15);
    EXPECT_EQ(stored.name, "Main");

    Branch fresh;
    receiveBody(c, branchBody);
    unpackBranch(fresh, c);
    EXPECT_EQ(fresh.oid, 5000);

    // The same rule is checked for ProductCategory, whose form also carries an oid.
    ProductCategory sentCategory;
    sentCategory.oid = 5001;
    ProductCategory storedCategory;
    storedCategory.oid = 21;
    receiveBody(c, packed(sentCategory, packProductCategory));
    unpackProductCategory(storedCategory, c);
    EXPECT_EQ(storedCategory.oid, 21);
}
