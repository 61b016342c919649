// A clerk's save whose reply was lost after the server stored it, or whose
// request never reached the server, while another till works on: the save
// is settled by its own mark, stored exactly once when it went in and not at
// all when it did not, the clerk told exactly which (with its number and
// what became of it since), and asked nothing.
#include "client/documents/purchase/po_requests.h"
#include "client/documents/sales_logic/sales_order_requests.h"
#include "client/shell/modules/doubtful_save.h"
#include "client/documents/stock/stock_requests.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/session/client_request.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "common/wire/partner_forms.h"
#include "server/journal/record_number.h"
#include "tests/document_support/document_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// What another till does while the clerk's save is in doubt.
enum class Meanwhile {
    nothing,
    savesItUnchanged,
    addsALine,
    changesAQuantity,
    cancelsIt,
    // Another till inserts a look-alike of the clerk's save, so the newest row after the save is
    // no longer the clerk's.
    storesAnIdenticalOne,
    storesAnIdenticalOneAndCancelsIt,
    sameClerkChangesIt,
};

// Labels each case for SCOPED_TRACE, so a failing expectation names what the other till did.
const char *nameOf(Meanwhile meanwhile) {
    switch (meanwhile) {
    case Meanwhile::nothing: return "nothing";
    case Meanwhile::savesItUnchanged: return "saves it unchanged";
    case Meanwhile::addsALine: return "adds a line";
    case Meanwhile::changesAQuantity: return "changes a quantity";
    case Meanwhile::cancelsIt: return "cancels it";
    case Meanwhile::storesAnIdenticalOne: return "stores an identical one";
    case Meanwhile::storesAnIdenticalOneAndCancelsIt: return "stores an identical one and cancels it";
    case Meanwhile::sameClerkChangesIt: return "the same clerk changes it at another till";
    }
    // Reached only for a value outside the eight enumerators. The switch has no default, so a new
    // enumerator left out of it can draw a compiler warning.
    return "";
}

// One kind of save: the clerk's insert over the relayed connection, the same
// insert by another till, and what another till can do to a stored one
// (`change` of kinds never changed, and every change of a record, is empty
// where it does not apply).
struct SaveKind {
    const char *table;
    // True for the four document tables and false for Supplier. It picks the document or record
    // message texts, and a false value means cancelling deletes the row rather than keeping it.
    bool document;
    // Asserts that the insert was stored, so a failed insert stops the case before any count is
    // checked.
    std::function<void(WWWconnection &)> insert;
    // The stored one `oid`, changed by the employee of `till`: sent again as
    // it is, with a line more, or with another quantity.
    std::function<void(WWWconnection &till, std::int32_t oid, Meanwhile how)> change;
    std::function<void(WWWconnection &till, std::int32_t oid)> cancel;
};

// SetUp makes the clerk the current employee before any call to kinds(), which reads that oid into
// every document. It opens the clerk's relayed connection, and a second session logged in as the
// same clerk for changes that must be credited to the clerk rather than to the admin.
class SavesInDoubt : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        ink = addProduct("P002", "墨水", "4710002", 3.0f, 100000);
        pen = addProduct("P003", "筆", "4710003", 2.0f, 100000);
        Supplier stationer;
        stationer.name = "文具行";
        supplier = store(stationer);
        Employee clerk;
        clerk.id = "CLERK";
        clerk.name = "陳小明";
        clerk.branch = north;
        clerk.permission = clerk.insertPermission = clerk.updatePermission = clerk.deletePermission = -1;
        clerk.oid = server->addEmployee(clerk, "PW");
        clientState().currentEmployee = clerk;
        clerkConnection = &relayedConnection("CLERK", "PW");
        // A second, direct session for the same clerk. Meanwhile::sameClerkChangesIt goes through
        // it, so the expected message names the clerk.
        otherTill = server->login("CLERK", "PW");
        // The name the expected message gives to changes made through the fixture's `connection`.
        adminName = QString::fromStdString(stored<Employee>(server->adminOid()).name);
    }

    // Every kind's `insert` sends the same content each time. That content is built once here, so
    // an identical insert by another till really is a look-alike of the clerk's.
    std::vector<SaveKind> kinds() {
        const std::int32_t clerkOid = clientState().currentEmployee.oid;
        PO order;
        order.supplier = supplier;
        order.branch = north;
        order.employee = clerkOid;
        const std::vector<DocumentLine> orderLines{{ink, 10, 3.0f}};
        SO sale;
        sale.branch = north;
        sale.employee = clerkOid;
        SItem saleLine;
        saleLine.product = ink;
        saleLine.quantity = 10;
        const std::vector<SItem> saleLines{saleLine};
        Shift transfer;
        transfer.from = north;
        transfer.to = south;
        transfer.employee = clerkOid;
        transfer.items = {{10, ink}};
        Stock adjustment;
        adjustment.branch = north;
        adjustment.product = ink;
        adjustment.quantity = 10;
        adjustment.employee = clerkOid;
        // Fixed when kinds() runs, so every adjustment from this kind carries the same date.
        adjustment.transDate = currentDateTime();
        Supplier newSupplier;
        newSupplier.name = "新供應商";
        newSupplier.telephone = "2345 6789";
        const WireForm<Supplier> supplierForm{packSupplier, unpackSupplier};
        // Builds one cancel lambda per table. Each lambda captures only the table name and asserts
        // an Ok status.
        const auto cancelDocument = [](const char *table) {
            return [table](WWWconnection &till, std::int32_t oid) {
                ASSERT_EQ(cancelDocumentRecord(till, table, oid, 0).status, Ok);
            };
        };
        // Takes the lines by value, so the captured orderLines and saleLines stay as built. For
        // example, addsALine turns one line of 10 ink into two lines, 10 ink and 10 pen.
        const auto linesChanged = [this](auto lines, Meanwhile how) {
            if (how == Meanwhile::addsALine) {
                lines.push_back(lines.front());
                lines.back().product = pen;
            } else if (how != Meanwhile::savesItUnchanged) {
                lines.front().quantity += 5;
            }
            return lines;
        };
        return {
            {"PO", true, [=](WWWconnection &c) { ASSERT_TRUE(insertPurchaseOrder(c, order, orderLines).stored); },
             [=](WWWconnection &till, std::int32_t oid, Meanwhile how) {
                 const std::optional<PO> read = getPurchaseOrder(till, oid);
                 ASSERT_TRUE(read);
                 ASSERT_TRUE(updatePurchaseOrder(till, oid, *read, linesChanged(orderLines, how)).stored);
             },
             cancelDocument("PO")},
            {"SO", true, [=](WWWconnection &c) { ASSERT_TRUE(insertSalesOrder(c, sale, saleLines).stored); },
             [=](WWWconnection &till, std::int32_t oid, Meanwhile how) {
                 const std::optional<SO> read = getSalesOrder(till, oid);
                 ASSERT_TRUE(read);
                 // The sales update's result is expected to test false, where the order update's
                 // `.stored` is expected true.
                 ASSERT_FALSE(updateSalesOrder(till, oid, *read, linesChanged(saleLines, how)));
             },
             cancelDocument("SO")},
            {"Shift", true, [=](WWWconnection &c) { ASSERT_TRUE(insertTransfer(c, transfer).stored()); }, {},
             cancelDocument("Shift")},
            {"Stock", true, [=](WWWconnection &c) { ASSERT_TRUE(insertAdjustment(c, adjustment).stored()); }, {},
             [](WWWconnection &till, std::int32_t oid) {
                 // Stock is cancelled by a plain Delete request carrying the oid. Its kind is
                 // still a document, so the counts below keep its row.
                 ClientRequest request(Delete, "Stock");
                 request.putInt32(oid);
                 ASSERT_EQ(replyStatusAndReason(till, request).status, Ok);
             }},
            {"Supplier", false,
             [=](WWWconnection &c) {
                 // A stored record gives an oid of zero or more.
                 ASSERT_GE(insertMasterRecord(c, "Supplier", newSupplier, supplierForm, "供應商資料"), 0);
             },
             [=](WWWconnection &till, std::int32_t oid, Meanwhile how) {
                 std::optional<Supplier> read = getMasterRecord(till, "Supplier", oid, supplierForm);
                 ASSERT_TRUE(read);
                 // Any change but savesItUnchanged sets a new telephone. addsALine also fills
                 // address1, since a record has no lines to add.
                 if (how != Meanwhile::savesItUnchanged) read->telephone = "9876 5432";
                 if (how == Meanwhile::addsALine) read->address1 = "北路一號";
                 ASSERT_EQ(updateMasterRecord(till, "Supplier", oid, *read, supplierForm, "供應商資料"), Ok);
             },
             [](WWWconnection &till, std::int32_t oid) {
                 // Deleting removes the Supplier row. This is why the row counts below subtract
                 // one for a cancelled record.
                 ASSERT_EQ(deleteMasterRecord(till, "Supplier", oid).status, Ok);
             }},
        };
    }

    // Counts every row, cancelled documents included. The table name is quoted as an SQL
    // identifier.
    int rowsOf(const char *table) {
        int rows = 0;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement count(db, std::string("SELECT count(*) FROM \"") + table + "\"");
            count.step();
            rows = count.columnInt(0);
        });
        return rows;
    }

    // The number the server gives a document (a record's code), as its lists show it.
    QString numberOf(const char *table, std::int32_t oid) {
        std::string number;
        // Read right after the clerk's commit, before the other till acts, so it is the number the
        // clerk's save got.
        server->withDatabase([&](zelboDatabase &db) { number = recordNumber(db, table, oid); });
        return QString::fromStdString(number);
    }

    std::int32_t ink = 0;
    std::int32_t pen = 0;
    std::int32_t supplier = 0;
    WWWconnection *clerkConnection = nullptr;
    // Owned here. clerkConnection only points at the fixture's relayed connection.
    std::unique_ptr<WWWconnection> otherTill;  // the same clerk at another till
    QString adminName;
};

// What the clerk is told: the save went in (its number and what became of
// it since, by whom), or it did not.
QString toldStored(bool document, const QString &number, Meanwhile meanwhile, const QString &by) {
    const QString what = document ? "單據" : "資料";
    // The number clause is left out when `number` is empty.
    const QString head = "連線中斷前" + what + "已經儲存" + (number.isEmpty() ? QString() : ", 編號 " + number);
    switch (meanwhile) {
    case Meanwhile::savesItUnchanged:
    case Meanwhile::addsALine:
    case Meanwhile::changesAQuantity:
    // Every change of the saved one ends in the same sentence, naming who changed it.
    case Meanwhile::sameClerkChangesIt: return head + ", 之後已被 " + by + " 更改. 不會再儲存一次.";
    case Meanwhile::cancelsIt:
        return head + ", 之後已被 " + by + (document ? " 注消" : " 刪除") + ". 不會再儲存一次.";
    // nothing and both identical-one cases get the plain ending, because the clerk's saved one
    // itself was not touched.
    default: return head + ", 不會再儲存一次.";
    }
}

}  // namespace

TEST_F(SavesInDoubt, EachSaveIsSettledByItsOwnMarkWhateverAnotherTillDoes) {
    const Meanwhile everything[] = {Meanwhile::nothing,
                                    Meanwhile::savesItUnchanged,
                                    Meanwhile::addsALine,
                                    Meanwhile::changesAQuantity,
                                    Meanwhile::cancelsIt,
                                    Meanwhile::storesAnIdenticalOne,
                                    Meanwhile::storesAnIdenticalOneAndCancelsIt,
                                    Meanwhile::sameClerkChangesIt};
    for (const SaveKind &kind : kinds()) {
        for (const CuttingProxy::Cut cut : {CuttingProxy::Cut::afterCommit, CuttingProxy::Cut::beforeServer}) {
            // afterCommit stores the save and loses its reply. beforeServer drops the request
            // before the server sees it.
            const bool wentIn = cut == CuttingProxy::Cut::afterCommit;
            for (const Meanwhile meanwhile : everything) {
                // Whether the other till acts on the clerk's stored one itself, rather than doing
                // nothing or inserting its own.
                const bool onTheSaved = meanwhile != Meanwhile::nothing &&
                                        meanwhile != Meanwhile::storesAnIdenticalOne &&
                                        meanwhile != Meanwhile::storesAnIdenticalOneAndCancelsIt;
                // Nothing to act on when it never went in; a document never
                // changed is only cancelled.
                if (onTheSaved && !wentIn) continue;
                // Shift and Stock have an empty `change`, so of the actions on the saved one only
                // cancelsIt is run for them.
                if (onTheSaved && meanwhile != Meanwhile::cancelsIt && !kind.change) continue;
                SCOPED_TRACE(std::string(kind.table) + (wentIn ? ", reply cut after commit, " : ", request cut, ") +
                             nameOf(meanwhile));
                const int before = rowsOf(kind.table);
                std::int32_t saved = 0;  // the clerk's, once stored
                QString savedNumber;
                int othersStored = 0;
                // Runs while the connection-lost message is open, after the commit and before the
                // lookup. The newest row is then the clerk's. `saved` stays 0 only in cases that
                // never touch it, since those were skipped above.
                const auto actMeanwhile = [&] {
                    if (wentIn) {
                        saved = newestRow(kind.table);
                        savedNumber = numberOf(kind.table, saved);
                    }
                    switch (meanwhile) {
                    case Meanwhile::nothing: break;
                    case Meanwhile::savesItUnchanged:
                    case Meanwhile::addsALine:
                    // Through the fixture's connection, so the expected message names the admin.
                    case Meanwhile::changesAQuantity: kind.change(*connection, saved, meanwhile); break;
                    case Meanwhile::sameClerkChangesIt:
                        kind.change(*otherTill, saved, Meanwhile::changesAQuantity);
                        break;
                    case Meanwhile::cancelsIt: kind.cancel(*connection, saved); break;
                    case Meanwhile::storesAnIdenticalOne:
                    case Meanwhile::storesAnIdenticalOneAndCancelsIt:
                        kind.insert(*connection);
                        // Counts rows the other till adds. A cancelled document keeps its row, but
                        // a deleted record takes its row away again.
                        ++othersStored;
                        if (meanwhile == Meanwhile::storesAnIdenticalOneAndCancelsIt) {
                            kind.cancel(*connection, newestRow(kind.table));
                            if (!kind.document) --othersStored;  // a record is deleted
                        }
                        break;
                    }
                };
                // The texts chosen here decide whether messages speak of a document or of a
                // record.
                DoubtfulSave saving(nullptr, *clerkConnection,
                                    kind.document ? documentDoubtTexts() : recordDoubtTexts());
                QString lost, told;
                SaveStep step;
                {
                    // The block ends all three scripts before the checks. noMore dismisses any
                    // further modal and records that one appeared.
                    ModalScript lostMessage({run(actMeanwhile), readMessage(lost)});
                    ModalScript settledMessage({readMessage(told)});
                    ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 200);
                    relayed->relay.cutNext(cut);
                    step = saving.save([&] { kind.insert(*clerkConnection); }, {});
                    EXPECT_FALSE(noMore.ran()) << "nothing more is said or asked";
                }
                EXPECT_EQ(lost, "無法連線, 請從新連線.");
                // Only Supplier loses a row when cancelled. For example, Supplier with cancelsIt
                // expects before + 1 + 0 - 1, which is before.
                const bool cancelled =
                    meanwhile == Meanwhile::cancelsIt && std::string(kind.table) == "Supplier";  // deleted
                if (wentIn) {
                    EXPECT_EQ(step, SaveStep::foundStored);
                    const QString by = meanwhile == Meanwhile::sameClerkChangesIt ? "陳小明" : adminName;
                    EXPECT_EQ(told, toldStored(kind.document, savedNumber, meanwhile, by));
                    EXPECT_EQ(saving.found().oid, saved) << "the one the server names";
                    // For example, PO with storesAnIdenticalOneAndCancelsIt expects before + 1 +
                    // 1, because both rows remain.
                    EXPECT_EQ(rowsOf(kind.table), before + 1 + othersStored - (cancelled ? 1 : 0))
                        << "stored exactly once";
                } else {
                    EXPECT_EQ(step, SaveStep::again);
                    EXPECT_EQ(told, kind.document ? QString("連線已恢復, 單據沒有儲存, 請再儲存.")
                                                  : QString("連線已恢復, 資料沒有儲存, 請再儲存."));
                    EXPECT_EQ(rowsOf(kind.table), before + othersStored) << "nothing of the clerk's stored";
                    // Saved again, with a mark of its own: stored once.
                    EXPECT_EQ(saving.save([&] { kind.insert(*clerkConnection); }, {}), SaveStep::answered);
                    EXPECT_EQ(rowsOf(kind.table), before + othersStored + 1);
                }
            }
        }
    }
}

// The mark a save sends before its write got no answer: the write never
// went out, so nothing is in doubt and nothing asked about; the next save
// (with a mark of its own) stores it once.
TEST_F(SavesInDoubt, ASaveWhoseMarkGotNoAnswerWasNeverSent) {
    // The PO kind.
    const SaveKind order = kinds().front();
    for (const CuttingProxy::Cut cut : {CuttingProxy::Cut::afterCommit, CuttingProxy::Cut::beforeServer}) {
        SCOPED_TRACE(cut == CuttingProxy::Cut::afterCommit ? "mark stored, its reply lost" : "mark cut");
        const int before = rowsOf("PO");
        DoubtfulSave saving(nullptr, *clerkConnection, documentDoubtTexts());
        QString lost;
        {
            ModalScript lostMessage({readMessage(lost)});
            ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 200);
            // Cuts the mark request, not the write. With either cut the write is never sent, so
            // `again` comes back with nothing asked.
            relayed->relay.cutNextMark(cut);
            EXPECT_EQ(saving.save([&] { order.insert(*clerkConnection); }, {}), SaveStep::again);
            EXPECT_FALSE(noMore.ran()) << "nothing to settle";
        }
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        // Unchanged even when the mark itself was stored.
        EXPECT_EQ(rowsOf("PO"), before);
        EXPECT_EQ(saving.save([&] { order.insert(*clerkConnection); }, {}), SaveStep::answered);
        EXPECT_EQ(rowsOf("PO"), before + 1);
    }
}
