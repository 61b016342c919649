// A document whose reply was lost, while the other tills of its branch kept
// entering documents before the client could look: the lookup pages past
// every newer document to find it, whatever the server's page size.
#include "client/documents/purchase/po_requests.h"
#include "client/documents/sales_logic/sales_order_requests.h"
#include "client/documents/saving/document_probes.h"
#include "client/documents/saving/document_saving.h"
#include "client/documents/stock/stock_requests.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "common/core/date_time.h"
#include "tests/document_support/document_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"

#include <functional>

namespace {

// More documents than one List page holds.
constexpr int newerDocuments = 26;

// One kind of document of the branch `north`, all of one product: the probe
// of one for `quantity`, and its Insert (which must be stored).
struct DocumentKind {
    const char *table;
    std::function<StoredDocumentProbe(int quantity)> probe;
    std::function<void(WWWconnection &, int quantity)> insert;
    int quantityText;  // which text of a List row after the date holds the quantity
};

class BusyBranchSaves : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        ink = addProduct("P002", "墨水", "4710002", 3.0f, 1000);
        Supplier stationer;
        stationer.name = "文具行";
        supplier = store(stationer);
    }

    std::vector<DocumentKind> kinds() {
        const std::int32_t admin = server->adminOid();
        PO order;
        order.supplier = supplier;
        order.branch = north;
        order.employee = admin;
        SO sale;
        sale.branch = north;
        sale.employee = admin;
        Shift transfer;
        transfer.from = north;
        transfer.to = south;
        transfer.employee = admin;
        Stock adjustment;
        adjustment.branch = north;
        adjustment.product = ink;
        adjustment.employee = admin;
        adjustment.transDate = currentDateTime();  // the client's date: one for all of them
        const auto purchaseLines = [this](int quantity) { return std::vector<DocumentLine>{{ink, quantity, 3.0f}}; };
        const auto saleLines = [this](int quantity) {
            SItem line;
            line.product = ink;
            line.quantity = quantity;
            return std::vector<SItem>{line};
        };
        const auto transferOf = [this, transfer](int quantity) {
            Shift made = transfer;
            made.items = {{quantity, ink}};
            return made;
        };
        const auto adjustmentOf = [adjustment](int quantity) {
            Stock made = adjustment;
            made.quantity = quantity;
            return made;
        };
        return {
            {"PO", [=](int q) { return purchaseOrderProbe(order, purchaseLines(q)); },
             [=](WWWconnection &c, int q) { ASSERT_TRUE(insertPurchaseOrder(c, order, purchaseLines(q)).stored); }, 5},
            {"SO", [=](int q) { return salesOrderProbe(sale, saleLines(q)); },
             [=](WWWconnection &c, int q) { ASSERT_TRUE(insertSalesOrder(c, sale, saleLines(q)).stored.has_value()); }, 4},
            {"Shift", [=](int q) { return transferProbe(transferOf(q)); },
             [=](WWWconnection &c, int q) { ASSERT_TRUE(insertTransfer(c, transferOf(q)).stored()); }, 4},
            {"Stock", [=](int q) { return adjustmentProbe(adjustmentOf(q)); },
             [=](WWWconnection &c, int q) { ASSERT_TRUE(insertAdjustment(c, adjustmentOf(q)).stored()); }, 4},
        };
    }

    std::int32_t ink = 0;
    std::int32_t supplier = 0;
};

// Reply lost after the commit; while the connection-lost message is open,
// another session enters 26 documents of the same branch; then the lookup.
TEST_F(BusyBranchSaves, ADocumentWhoseReplyWasLostIsFoundBehindAPageOfNewerOnes) {
    for (const DocumentKind &kind : kinds()) {
        SCOPED_TRACE(kind.table);
        const int before = countRows(kind.table);
        WWWconnection &till = relayedConnection();
        DocumentSaving saving(nullptr, till);
        QString lost, told;
        ModalScript lostMessage({run([&] {
                                     for (int i = 0; i < newerDocuments; ++i) kind.insert(*connection, 1);
                                 }),
                                 readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        relayed->relay.cutNext(CuttingProxy::Cut::afterCommit, 1);  // after the newest is noted
        const SaveStep step = saving.insert(kind.probe(5), [&] { kind.insert(till, 5); });

        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(told, "連線中斷前單據已經儲存, 不會再儲存一次.");
        ASSERT_EQ(step, SaveStep::foundStored);
        EXPECT_EQ(saving.found().texts.at(std::size_t(kind.quantityText)), "5") << "this save's document";
        EXPECT_EQ(countRows(kind.table), before + newerDocuments + 1) << "stored once";
    }
}

}  // namespace
