/*
 * Extends the document window fixture with a third branch, west. It writes the per-branch
 * transfer-number prefixes straight into the database, then registers west in the client state and
 * adds two products, each with a zeroed row at west. Finally it creates the transfer list, wired
 * to the test's connection, with its branch combo filled from the client-state names in order.
 * `pens` only builds an unsaved transfer. `transferPens` sends such a transfer through the server
 * and returns the request status, which is the new oid when the transfer is stored.
 */
#include "tests/transfers/transfer_fixture.h"

#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/state/client_state.h"
#include "common/records/record_access.h"

#include <QComboBox>

void TransferWindowTest::SetUp() {
    DocumentWindowTest::SetUp();
    Branch third;
    third.name = "西倉";
    west = store(third);
    // North and south come from the base fixture. Each branch record is loaded and rewritten so
    // that only its prefix changes.
    server->withDatabase([&](zelboDatabase &db) {
        for (const auto &[oid, prefix] : {std::pair{north, "TN"}, std::pair{south, "TS"}, std::pair{west, "TW"}}) {
            Branch branch;
            loadRecord(db, oid, branch);
            branch.shift = prefix;
            updateRecord(db, branch);
        }
    });
    // The combo is filled from these names at the end of SetUp, so west must be added here to
    // appear as its last entry.
    clientState().branchOids.push_back(west);
    clientState().branchNames.push_back("西倉");
    // Every product has a row at every branch, as the branch window gives it.
    pen = addProduct("P001", "原子筆", "4710001", 12.5f, 30);
    ink = addProduct("P002", "墨水", "4710002", 3.0f, 8);
    for (const std::int32_t product : {pen, ink}) {
        Product record = stored<Product>(product);
        // The base fixture's products have no row for west, and the server needs one there before
        // stock can be moved to it.
        record.branchInfos.push_back({west, 0, 0});
        server->withDatabase([&](zelboDatabase &db) { updateRecord(db, record); });
    }
    // The list is built only after every branch name is registered, so its combo holds all of
    // them.
    list = std::make_unique<TShiftListForm>(nullptr);
    list->connection = connection.get();
    for (const std::string &name : clientState().branchNames) list->branch->addItem(QString::fromStdString(name));
}

void TransferWindowTest::TearDown() {
    // The list keeps a raw pointer to the connection, so it is destroyed before the base teardown
    // runs.
    list.reset();
    DocumentWindowTest::TearDown();
}

Shift TransferWindowTest::pens(std::int32_t from, std::int32_t to, std::int32_t quantity) const {
    Shift transfer;
    transfer.from = from;
    transfer.to = to;
    transfer.items = {{quantity, pen}};
    return transfer;
}

std::int32_t TransferWindowTest::transferPens(std::int32_t from, std::int32_t to, std::int32_t quantity) {
    const InsertedTransfer inserted = insertTransfer(*connection, pens(from, to, quantity));
    // EXPECT rather than ASSERT: a refused transfer is reported with the server's text, and the
    // status is still returned to the caller.
    EXPECT_TRUE(inserted.stored()) << inserted.text.toStdString();
    return inserted.status;
}
