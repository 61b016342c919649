// A document whose reply was lost, while the other tills of its branch kept
// entering, cancelling and redating documents: the lookup reads every
// document stored after the newest one noted before the save, however many
// and whatever their dates, and takes no older look-alike for this save's.
#include "client/documents/purchase/po_requests.h"
#include "client/documents/sales_logic/sales_order_requests.h"
#include "client/documents/saving/document_probes.h"
#include "client/documents/saving/document_saving.h"
#include "client/documents/stock/stock_requests.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/session/list_pages.h"
#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "tests/document_support/document_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace {

// Rows of one List page (the test server's), and more than that.
constexpr int pageRows = 25;
constexpr int newerDocuments = pageRows + 1;

// Whether a request through the relay is a List of the lookup (or of the
// noting before the save): only those ask by oid.
bool asksByOid(std::string_view request) { return request.find("oid>") != std::string_view::npos; }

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

    // The greatest oid of the table's documents.
    std::int32_t newestOf(const char *table) {
        std::int32_t newest = 0;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement select(db, std::string("SELECT max(oid) FROM ") + table);
            select.step();
            newest = select.columnInt(0);
        });
        return newest;
    }

    // Changes the server's documents straight in its database, as another
    // till's change does, while the client may be waiting on the lookup.
    void change(const std::string &sql, const std::vector<SqlValue> &values) {
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement update(db, sql);
            update.bindValues(values);
            update.step();
        });
    }
    // Ten minutes later than they were, for the table's documents above `oid`.
    void dateAhead(const char *table, std::int32_t oid) {
        change(std::string("UPDATE ") + table + " SET transDate = transDate + 600 WHERE oid > ?", {std::int64_t{oid}});
    }
    // Another date for the order, as an update of its header gives it.
    void redate(std::int32_t oid, dbDateTime date) {
        change("UPDATE PO SET transDate = ? WHERE oid = ?", {std::int64_t{date}, std::int64_t{oid}});
    }
    void cancel(const char *table, std::int32_t oid) {
        change(std::string("UPDATE ") + table + " SET cancel = 1 WHERE oid = ?", {std::int64_t{oid}});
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

// The lookup's reading on its own, over a selection that changes under
// every request it sends: 130 orders whose dates run against their oids in
// places; before each request another till stores an order, redates one and
// cancels one (the selection leaves cancelled orders out). Every order that
// stayed in the selection throughout is read, each once.
TEST_F(BusyBranchSaves, EveryOrderIsReadOnceWhileOtherTillsChangeTheSelection) {
    const std::int32_t above = newestOf("PO");
    const dbDateTime now = currentDateTime();
    PO order;
    order.supplier = supplier;
    order.branch = north;
    order.employee = server->adminOid();
    std::vector<std::int32_t> orders;
    for (int i = 0; i < 130; ++i) {
        order.transDate = now + (i * 37 % 101) * 60;
        orders.push_back(store(order));
    }
    WWWconnection &till = relayedConnection();
    std::atomic<int> requests = 0;       // counted on the relay's thread
    std::set<std::int32_t> cancelled;    // filled on the relay's thread
    relayed->relay.watchRequests([&](std::string_view request) {
        if (!asksByOid(request)) return;
        const int n = requests++;
        order.transDate = now + n * 60;
        store(order);
        redate(orders[std::size_t(n * 53 % 130)], now + (n % 2 ? 7200 : -7200));
        const std::int32_t gone = orders[std::size_t((n * 29 + 7) % 130)];
        cancel("PO", gone);
        cancelled.insert(gone);
    });
    ListPages pages(till, "PO", "and branch=" + std::to_string(north) + " and cancel=false",
                    SearchCondition::Form::continuation, above,
                    [](ClientRequest &request) { request.putInt32(anyDate).putInt32(lastDate); });
    std::map<std::int32_t, int> reads;
    while (pages.next([&](ServerReply &reply, std::int32_t oid, bool again) {
        reply.getInt32();
        for (int text = 0; text < 7; ++text) reply.getText();
        if (!again) ++reads[oid];
    })) {
    }
    relayed->relay.watchRequests({});
    std::printf("lookup of 130 orders and more under churn: %d Lists of %d rows at most\n", int(requests), pageRows);

    for (const std::int32_t oid : orders)
        if (!cancelled.count(oid)) EXPECT_EQ(reads[oid], 1) << "order " << oid;
    for (const auto &[oid, times] : reads) EXPECT_EQ(times, 1) << "order " << oid;
}

// This save's order is stored, its reply lost; another till stores a page
// of orders of the branch, so that the lookup's first List shows only them,
// and cancels one of them before the lookup's second List. Read by offset
// under "not cancelled", the second page would start one row past this
// save's order; it is found, and stored once.
TEST_F(BusyBranchSaves, ACancelWhileTheLookupReadsHidesNoDocument) {
    const std::vector<DocumentKind> all = kinds();
    for (const DocumentKind &kind : {all[0], all[1]}) {
        SCOPED_TRACE(kind.table);
        const int before = countRows(kind.table);
        WWWconnection &till = relayedConnection();
        DocumentSaving saving(nullptr, till);
        std::int32_t cancelled = 0;
        std::atomic<int> lookupLists = 0;  // counted on the relay's thread
        QString lost, told;
        ModalScript lostMessage({run([&] {
                                     for (int i = 0; i < pageRows; ++i) kind.insert(*connection, 1);
                                     cancelled = newestOf(kind.table);
                                     relayed->relay.watchRequests([&](std::string_view request) {
                                         if (asksByOid(request) && ++lookupLists == 2) cancel(kind.table, cancelled);
                                     });
                                 }),
                                 readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        relayed->relay.cutNext(CuttingProxy::Cut::afterCommit, 1);  // after the newest is noted
        const SaveStep step = saving.insert(kind.probe(5), [&] { kind.insert(till, 5); });
        relayed->relay.watchRequests({});

        EXPECT_GE(lookupLists, 2) << "the cancel came between the lookup's Lists";
        EXPECT_TRUE(documentCancelled(*connection, kind.table, cancelled));
        EXPECT_EQ(told, "連線中斷前單據已經儲存, 不會再儲存一次.");
        ASSERT_EQ(step, SaveStep::foundStored);
        EXPECT_EQ(saving.found().texts.at(std::size_t(kind.quantityText)), "5") << "this save's document";
        EXPECT_EQ(countRows(kind.table), before + pageRows + 1) << "stored once";
    }
}

// A page of documents of the branch dated ten minutes ahead (the server's
// clock ran ahead and was set back), then a look-alike of this save dated
// now: the newest noted is the look-alike, not the newest of the first page
// by date. A save stored with its reply lost is found behind the page of
// later dates; a save that never reached the server is not taken for the
// look-alike.
TEST_F(BusyBranchSaves, DocumentsDatedAheadHideNeitherTheNewestNorTheSave) {
    struct Case {
        CuttingProxy::Cut cut;
        SaveStep step;
        QString told;
        int stored;
    };
    const Case cases[] = {
        {CuttingProxy::Cut::afterCommit, SaveStep::foundStored, "連線中斷前單據已經儲存, 不會再儲存一次.", 1},
        {CuttingProxy::Cut::beforeServer, SaveStep::again, "連線已恢復, 單據沒有儲存, 請再儲存.", 0},
    };
    for (const DocumentKind &kind : kinds()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.table) + " " + c.told.toStdString());
            const std::int32_t olderStill = newestOf(kind.table);
            for (int i = 0; i < pageRows; ++i) kind.insert(*connection, 1);
            dateAhead(kind.table, olderStill);
            kind.insert(*connection, 5);
            const std::int32_t lookAlike = newestOf(kind.table);
            const int before = countRows(kind.table);

            WWWconnection &till = relayedConnection();
            DocumentSaving saving(nullptr, till);
            std::int32_t noted = 0;
            std::atomic<int> notingLists = 0;  // counted on the relay's thread
            QString lost, told;
            ModalScript lostMessage({readMessage(lost)});
            ModalScript toldMessage({readMessage(told)});
            // The newest is noted in two Lists: the first page by date, then
            // what lies above its greatest oid.
            relayed->relay.cutNext(c.cut, 2);
            relayed->relay.watchRequests([&](std::string_view request) { notingLists += asksByOid(request) ? 1 : 0; });
            const SaveStep step = saving.insert(kind.probe(5), [&] {
                noted = notingLists;
                kind.insert(till, 5);
            });
            relayed->relay.watchRequests({});

            EXPECT_EQ(noted, 2);
            EXPECT_EQ(told, c.told);
            ASSERT_EQ(step, c.step);
            EXPECT_EQ(countRows(kind.table), before + c.stored) << "stored once at most";
            if (c.step == SaveStep::foundStored) {
                EXPECT_GT(saving.found().oid, lookAlike) << "this save's document, not the look-alike";
                EXPECT_EQ(saving.found().oid, newestOf(kind.table));
            }
        }
    }
}

}  // namespace
