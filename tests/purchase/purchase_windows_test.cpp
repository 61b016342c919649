// The purchase-order windows against a real server: an order entered by
// codes and saved, a refused order, an order changed, an order cancelled,
// and an order only viewed.
#include "client/documents/purchase/po_form.h"
#include "client/documents/purchase/po_list_form.h"
#include "client/documents/purchase/po_requests.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "common/core/number_text.h"
#include "tests/document_support/cut_opening.h"
#include "tests/document_support/document_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/reopen_script.h"
#include "tests/support/script_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <variant>
#include <memory>

namespace {

// The order window once it is shown again read-only (saved): `look` runs on
// it, then it is closed. The window is the one a script already took, shown
// again with no event in between, so it is watched for directly.
class ShownReadOnly {
public:
    explicit ShownReadOnly(std::function<void(TPOForm &)> look) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, look] {
            auto *window = qobject_cast<TPOForm *>(QApplication::activeModalWidget());
            if (!window || !window->saveButton->isHidden()) return;
            timer.stop();
            hasRun = true;
            look(*window);
            window->reject();
        });
        timer.start();
    }
    bool ran() const { return hasRun; }

private:
    QTimer timer;
    bool hasRun = false;
};

// A script for a window that opens after another one was worked through.
constexpr int laterWindowWait = 60000;

TPOForm &form(QWidget *modal) { return *static_cast<TPOForm *>(modal); }

// A code typed into the grid's code cell and Enter.
void enterCode(TPOForm &window, int row, const QString &code) {
    window.setCell(row, 1, code);
    window.grid->selectCell(row, 1);
    window.gridKeyDown();
}

class PurchaseWindows : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        pen = addProduct("P001", "原子筆", "4710001", 12.5f, 30);
        ink = addProduct("P002", "墨水", "4710002", 3.0f, 4);
        Supplier stationer;
        stationer.name = "文具行";
        supplier = store(stationer);
        list = std::make_unique<TPOListForm>(nullptr);
        list->setConnection(connection.get());
        list->branch->addItems({"北倉", "南倉"});
        list->branch->setCurrentIndex(1);
    }
    void TearDown() override {
        forgetPendingDoubts();
        list.reset();
        DocumentWindowTest::TearDown();
    }

    // An order of 2 pens stored through the client's own request.
    std::int32_t storedOrder() {
        PO order;
        order.supplier = supplier;
        order.branch = north;
        order.employee = server->adminOid();
        const OrderSaved saved = insertPurchaseOrder(*connection, order, {{pen, 2, 12.5f}});
        EXPECT_TRUE(saved.stored);
        return saved.oid;
    }

    // An order of sixty lines, pens and ink in turn, 1 to 60 of each.
    std::int32_t sixtyLineOrder() {
        PO order;
        order.supplier = supplier;
        order.branch = north;
        order.employee = server->adminOid();
        std::vector<DocumentLine> lines;
        for (int line = 1; line <= 60; ++line) lines.push_back({line % 2 ? pen : ink, line, 2.5f});
        const OrderSaved saved = insertPurchaseOrder(*connection, order, lines);
        EXPECT_TRUE(saved.stored);
        return saved.oid;
    }

    // A new order of the north warehouse from the supplier, its window shown.
    void showNewOrder(TPOForm &window) {
        window.connection = connection.get();
        window.lookupBranch = north;
        window.showSupplier(supplier);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The window's order and lines stored as its list sends them.
    OrderSaved insertShown(const TPOForm &window) {
        PO order;
        window.getRecord(order);
        order.branch = north;
        order.employee = server->adminOid();
        return insertPurchaseOrder(*connection, order, window.savedLines());
    }

    // The list works for a clerk of 北倉 who may enter, change and cancel
    // purchase orders, through the relay.
    Employee asPurchaseClerk() {
        Employee clerk;
        clerk.id = "CLERK";
        clerk.branch = north;
        clerk.permission = 0b11;  // log in, purchase orders
        clerk.insertPermission = clerk.deletePermission = 0b1;
        clerk.updatePermission = 0b1000;
        clerk.oid = server->addEmployee(clerk, "PW");
        clientState().currentEmployee = clerk;
        list->setConnection(&relayedConnection("CLERK", "PW"));
        return clerk;
    }

    std::unique_ptr<TPOListForm> list;
    std::int32_t pen = 0;
    std::int32_t ink = 0;
    std::int32_t supplier = 0;
};

// A new order of 5 ink from `supplier`.
void enterFiveInk(TPOForm &window, std::int32_t supplier) {
    window.showSupplier(supplier);
    enterCode(window, 1, "P002");
    window.setCell(1, 3, "5");
}

// A new order of 5 ink saved through the relay: its save is cut as `cut`
// says, and so is the login that would settle it; the window comes back in
// doubt and the employee closes it (after `edit`, when given), the server
// reachable by then or not. Scripts made after this take what the close shows.
class OrderClosedInDoubt {
public:
    OrderClosedInDoubt(RelayedSession &relayed, std::int32_t supplier, CuttingProxy::Cut cut, bool reachableAtClose,
                       std::function<void(TPOForm &)> edit = {})
        : entry({[&relayed, supplier, cut](QWidget *modal) {
                     enterFiveInk(form(modal), supplier);
                     relayed.relay.cutNext(cut);
                 },
                 ModalScript::click("saveButton")}),
          lostMessage({run([&relayed] { relayed.relay.cutNext(CuttingProxy::Cut::beforeServer); }), readMessage(lost)}),
          unsettledMessage({readMessage(unsettled)}),
          closed({run([&relayed, reachableAtClose] {
                      if (!reachableAtClose) relayed.relay.cutNext(CuttingProxy::Cut::beforeServer);
                  }),
                  [edit](QWidget *modal) {
                      if (edit) edit(form(modal));
                      form(modal).reject();
                  }}) {}

    QString lost, unsettled;
    ModalScript entry, lostMessage, unsettledMessage, closed;
};

// A new order saved as OrderClosedInDoubt says, the server out of reach at
// the close, and left with 是: the doubt is kept. Then the server can be
// reached again, as after the main window's reconnect.
void keepOrderInDoubt(TPOListForm &list, RelayedSession &relayed, std::int32_t supplier, CuttingProxy::Cut cut) {
    {
        OrderClosedInDoubt closing(relayed, supplier, cut, false);
        ModalScript leave({ModalScript::click("YesButton")});
        list.insertActionExecute();
        EXPECT_TRUE(leave.ran());
    }
    ASSERT_TRUE(hasPendingDoubts());
    ASSERT_TRUE(reconnectIfLost(relayed.connection()));
}

} // namespace

TEST_F(PurchaseWindows, AnOrderEnteredByCodesIsSavedWithEveryLineAndListedWithItsNumber) {
    QString branchShown;
    ModalScript entry({[&](QWidget *modal) {
                           TPOForm &window = form(modal);
                           branchShown = window.branch->currentText();
                           EXPECT_FALSE(window.branch->isEnabled());
                           window.showSupplier(supplier);
                           enterCode(window, 1, "P001");
                           window.setCell(1, 3, "3");
                           enterCode(window, 3, "P002");  // row 2 stays empty
                           window.remark->setText("dn-7");
                       },
                       ModalScript::click("saveButton")});
    bool viewedReadOnly = false;
    QString numberShown;
    QString stockShown;
    ShownReadOnly shownAgain([&](TPOForm &window) {
        viewedReadOnly = !window.barcode->isVisible() && !window.searchButton->isVisible();
        numberShown = window.id->text();
        stockShown = window.stockLeft->text();
    });
    list->insertActionExecute();
    EXPECT_TRUE(entry.ran());
    EXPECT_TRUE(shownAgain.ran());
    EXPECT_EQ(branchShown, "北倉") << "the employee's own branch";
    EXPECT_TRUE(viewedReadOnly);
    EXPECT_EQ(stockShown, "貨品庫存量: 5") << "the ink's stock after the order, not the 4 before it";

    const PO order = stored<PO>(list->rowOid(1));
    EXPECT_EQ(order.branch, north);
    EXPECT_EQ(order.supplier, supplier);
    EXPECT_EQ(order.remark, "DN-7");
    ASSERT_EQ(order.pItems.size(), 2u) << "the line after the empty row is saved too";
    EXPECT_EQ(order.pItems[0].quantity, 3);
    EXPECT_FLOAT_EQ(order.pItems[0].price, 12.5f);
    EXPECT_EQ(order.pItems[1].product, ink);
    EXPECT_EQ(stockAt(pen, north), 33);

    const QString number = "N" + QString::number(order.id);
    EXPECT_EQ(list->cellText(1, 2), number) << "the number from the reply";
    EXPECT_EQ(numberShown, number);
    EXPECT_EQ(list->cellText(1, 3), "文具行");
    EXPECT_EQ(list->cellText(1, 4), "否");
    EXPECT_EQ(list->cellText(1, 7), "4");
    EXPECT_EQ(list->cellText(1, 8), "40.50");
    EXPECT_EQ(list->totalRecord->text(), "總數: 1") << "the counters follow the row shown";
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-1");
}

TEST_F(PurchaseWindows, ARefusedOrderIsShownAgainWithItsLines) {
    QPointer<QWidget> window;
    ModalScript entry({remember(window),
                       [&](QWidget *modal) {
                           form(modal).showSupplier(987654);  // no such supplier
                           form(modal).barcode->setText("4710002");
                           form(modal).barcodeKeyPress();
                       },
                       ModalScript::click("saveButton")});
    QString refusal;
    ModalScript message({readMessage(refusal)}, laterWindowWait);
    QString lineKept;
    ReopenScript again(window, {[&](QWidget *modal) { lineKept = form(modal).cell(1, 2); }, leaveUnsaved()});
    list->insertActionExecute();
    EXPECT_TRUE(again.ran());
    EXPECT_EQ(refusal, "找不到供應商或分店.");
    EXPECT_EQ(lineKept, "墨水");
    EXPECT_EQ(list->grid->grid().rows(), 1) << "nothing listed";
    EXPECT_EQ(stockAt(ink, north), 4);
}

TEST_F(PurchaseWindows, AnUpdateChangesTheStoredOrderAndTheStock) {
    storedOrder();
    list->refreshList();
    ASSERT_EQ(list->grid->grid().rows(), 2);
    EXPECT_EQ(stockAt(pen, north), 32);
    list->grid->selectGridRow(1);
    QString shownQuantity;
    ModalScript change({[&](QWidget *modal) {
                            TPOForm &window = form(modal);
                            shownQuantity = window.cell(1, 3);
                            LineGridModel &lines = window.grid->lines();
                            EXPECT_TRUE(lines.setData(lines.index(0, 3), "5", Qt::EditRole));
                            window.remark2->setText("補貨");
                        },
                        ModalScript::click("saveButton")});
    list->updateActionExecute();
    EXPECT_TRUE(change.ran());
    EXPECT_EQ(shownQuantity, "2");
    const PO order = stored<PO>(list->rowOid(1));
    ASSERT_EQ(order.pItems.size(), 1u);
    EXPECT_EQ(order.pItems[0].quantity, 5);
    EXPECT_EQ(order.remark2, "補貨");
    EXPECT_EQ(order.supplier, supplier) << "the header as read, with the window's fields";
    EXPECT_EQ(stockAt(pen, north), 35);
    EXPECT_EQ(list->cellText(1, 7), "5");
    EXPECT_EQ(list->cellText(1, 6), "補貨");
}

// A cancelled order opens read-only and says so, also for an employee who
// may change orders; a cancel the server refuses says why.
TEST_F(PurchaseWindows, ACancelledOrderReadsYesAndOpensReadOnlySayingSo) {
    storedOrder();
    list->refreshList();
    list->grid->selectGridRow(1);
    ModalScript yes({ModalScript::pressKey(Qt::Key_Y)});
    list->deleteActionExecute();
    EXPECT_TRUE(yes.ran());
    EXPECT_EQ(list->cellText(1, 4), "是");
    EXPECT_TRUE(stored<PO>(list->rowOid(1)).cancel);
    EXPECT_EQ(stockAt(pen, north), 30);

    bool saveHidden = false, importHidden = false;
    QString lineName, note, title;
    ModalScript view({[&](QWidget *modal) {
                          saveHidden = !form(modal).saveButton->isVisible() && !form(modal).searchButton->isVisible();
                          importHidden = !form(modal).ImportButton->isVisible();
                          lineName = form(modal).cell(1, 2);
                          note = form(modal).cancelledNote->isVisible() ? form(modal).cancelledNote->text() : "";
                          title = modal->windowTitle();
                      },
                      ModalScript::pressKey(Qt::Key_Escape)});
    list->updateActionExecute();
    EXPECT_TRUE(view.ran());
    EXPECT_TRUE(saveHidden) << "the employee may change orders, but not a cancelled one";
    EXPECT_TRUE(importHidden);
    EXPECT_EQ(lineName, "原子筆");
    EXPECT_EQ(note, "入貨單已注銷.");
    EXPECT_EQ(title, "入貨單 (已注銷)");
}

TEST_F(PurchaseWindows, ACancelTheServerRefusesSaysWhy) {
    const std::int32_t oid = storedOrder();
    // 31 of the 32 pens have left the warehouse since.
    server->withDatabase([&](zelboDatabase &database) {
        Product product;
        ASSERT_TRUE(loadRecord(database, pen, product));
        for (BranchInfo &row : product.branchInfos)
            if (row.branch == north) row.quantity = 1;
        product.quantity = 1;
        updateRecord(database, product);
    });
    list->refreshList();
    ASSERT_EQ(list->rowOid(1), oid);
    list->grid->selectGridRow(1);
    QString refusal;
    ModalScript yes({ModalScript::pressKey(Qt::Key_Y)});
    ModalScript told({readMessage(refusal)}, laterWindowWait);
    list->deleteActionExecute();
    EXPECT_EQ(refusal, "無法注消入貨編號'" + list->cellText(1, 2) + "'\n原子筆 沒有足夠庫存, 欠1件");
    EXPECT_EQ(list->cellText(1, 4), "否");
}

// An order of the same supplier and lines was stored just before, from
// elsewhere (the list does not show it): it is never taken for the order of
// a save whose request was dropped.
TEST_F(PurchaseWindows, AnOrderCutOffAtSaveComesBackWithItsLinesAndIsNeverStoredTwice) {
    list->setConnection(&relayedConnection());
    PO lookAlike;
    lookAlike.supplier = supplier;
    lookAlike.branch = north;
    lookAlike.employee = server->adminOid();
    ASSERT_TRUE(insertPurchaseOrder(*connection, lookAlike, {{ink, 5, 3.0f}}).stored);
    const std::pair<CuttingProxy::Cut, QString> cases[] = {
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 單據沒有儲存, 請再儲存."},
        {CuttingProxy::Cut::afterCommit, "連線中斷前單據已經儲存%1, 不會再儲存一次."},
    };
    int orders = 0;
    for (const auto &[cut, afterReconnect] : cases) {
        QString lost, told, quantityAgain, numberShown;
        ModalScript entry({[&, cut = cut](QWidget *modal) {
                               TPOForm &window = form(modal);
                               window.showSupplier(supplier);
                               enterCode(window, 1, "P002");
                               window.setCell(1, 3, "5");
                               relayed->relay.cutNext(cut);
                           },
                           ModalScript::click("saveButton")});
        ModalScript lostMessage({readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        std::unique_ptr<ModalScript> again;
        if (cut == CuttingProxy::Cut::beforeServer)
            again = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{
                [&](QWidget *modal) { quantityAgain = form(modal).cell(1, 3); }, ModalScript::click("saveButton")});
        ShownReadOnly shownAgain([&](TPOForm &window) { numberShown = window.id->text(); });
        list->insertActionExecute();

        ++orders;
        EXPECT_TRUE(shownAgain.ran());
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(told, cut == CuttingProxy::Cut::afterCommit ? afterReconnect.arg(numbered("PO")) : afterReconnect);
        if (again) {
            EXPECT_EQ(quantityAgain, "5") << "the window came back with its lines";
        }
        EXPECT_EQ(countRows("PO"), orders + 1);
        EXPECT_EQ(stockAt(ink, north), 4 + 5 * (orders + 1));
        // Found stored, the list shows what the server lists, the order
        // stored before included.
        const int listed = cut == CuttingProxy::Cut::afterCommit ? countRows("PO") : orders;
        ASSERT_EQ(list->grid->grid().rows(), 1 + listed);
        EXPECT_EQ(list->totalRecord->text(), "總數: " + QString::number(listed)) << "counted as shown, once";
        EXPECT_EQ(numberShown, list->grid->grid().cell(1, 2)) << "the stored order is shown";
        EXPECT_FALSE(numberShown.isEmpty());
    }
}

// The order went in but its reply was lost, and the server could not be
// reached to find out; the window came back and the employee added a line
// before saving again. The order is found stored and not stored again, the
// employee is told the added line was not, and the list and the window show
// the order the server holds.
TEST_F(PurchaseWindows, ALineAddedWhileASaveIsInDoubtIsNeverShownAsStored) {
    list->setConnection(&relayedConnection());
    QString lost, unsettled, told, totalShown;
    std::vector<DocumentLine> linesShown;
    ModalScript entry({[&](QWidget *modal) {
                           TPOForm &window = form(modal);
                           window.showSupplier(supplier);
                           enterCode(window, 1, "P002");
                           window.setCell(1, 3, "5");
                           relayed->relay.cutNext(CuttingProxy::Cut::afterCommit);
                       },
                       ModalScript::click("saveButton")});
    // The login that would settle the save is cut too.
    ModalScript lostMessage({run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); }), readMessage(lost)});
    ModalScript unsettledMessage({readMessage(unsettled)});
    ModalScript edited({[&](QWidget *modal) {
                            TPOForm &window = form(modal);
                            enterCode(window, 2, "P001");
                            window.setCell(2, 3, "1");
                        },
                        ModalScript::click("saveButton")});
    ModalScript toldMessage({readMessage(told)});
    ShownReadOnly shownAgain([&](TPOForm &window) {
        linesShown = window.savedLines();
        totalShown = window.totalQuantity->text();
    });
    list->insertActionExecute();

    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(unsettled, "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.");
    EXPECT_TRUE(edited.ran());
    EXPECT_EQ(told, "連線中斷前單據已經儲存" + numbered("PO") + ", 不會再儲存一次.\n之後的修改沒有儲存, 請以更改單據再輸入.");
    EXPECT_EQ(countRows("PO"), 1);
    EXPECT_EQ(stockAt(ink, north), 4 + 5);
    EXPECT_EQ(stockAt(pen, north), 30) << "the added line was never sent";
    ASSERT_TRUE(shownAgain.ran());
    EXPECT_EQ(linesShown, (std::vector<DocumentLine>{{ink, 5, 3.0f}})) << "the order as stored";
    EXPECT_EQ(totalShown, "5");
    ASSERT_EQ(list->grid->grid().rows(), 2);
    EXPECT_EQ(list->cellText(1, 7), "5");
    EXPECT_EQ(list->cellText(1, 8), "15");
}

// The same for a change: the first change is found stored, the quantity
// typed after it is not sent, and the row shows the order as stored.
TEST_F(PurchaseWindows, AQuantityChangedWhileAnUpdateIsInDoubtIsNeverShownAsStored) {
    const std::int32_t oid = storedOrder();
    list->setConnection(&relayedConnection());
    list->refreshList();
    list->grid->selectGridRow(1);
    const auto typeQuantity = [](TPOForm &window, const char *quantity) {
        LineGridModel &lines = window.grid->lines();
        EXPECT_TRUE(lines.setData(lines.index(0, 3), quantity, Qt::EditRole));
    };
    QString lost, unsettled, told;
    ModalScript change({[&](QWidget *modal) {
                            typeQuantity(form(modal), "5");
                            relayed->relay.cutNext(CuttingProxy::Cut::afterCommit);
                        },
                        ModalScript::click("saveButton")});
    ModalScript lostMessage({run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); }), readMessage(lost)});
    ModalScript unsettledMessage({readMessage(unsettled)});
    ModalScript edited({[&](QWidget *modal) { typeQuantity(form(modal), "7"); }, ModalScript::click("saveButton")});
    ModalScript toldMessage({readMessage(told)});
    list->updateActionExecute();

    EXPECT_EQ(unsettled, "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.");
    EXPECT_EQ(told, "連線中斷前單據已經儲存" + numbered("PO") + ", 不會再儲存一次.\n之後的修改沒有儲存, 請以更改單據再輸入.");
    EXPECT_EQ(stored<PO>(oid).pItems.at(0).quantity, 5);
    EXPECT_EQ(stockAt(pen, north), 35);
    EXPECT_EQ(list->cellText(1, 7), "5") << "the row as stored";
    EXPECT_EQ(list->topSelectedRow(), 1) << "still the row selected";
}

// An order whose reply was lost, and the login that would have settled it
// too; the window comes back and the employee closes it. Closing never says
// the order was not saved: with the server reachable it is looked for first
// and found, the list shows it, and it is stored once.
TEST_F(PurchaseWindows, AnOrderClosedWhileItsSaveIsInDoubtIsLookedForFirst) {
    list->setConnection(&relayedConnection());
    QString told;
    OrderClosedInDoubt closing(*relayed, supplier, CuttingProxy::Cut::afterCommit, true);
    ModalScript toldMessage({readMessage(told)});
    ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list->insertActionExecute();

    EXPECT_EQ(closing.unsettled, "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.");
    EXPECT_TRUE(closing.closed.ran());
    EXPECT_EQ(told, "連線中斷前單據已經儲存" + numbered("PO") + ", 不會再儲存一次.") << "no question whether to lose the lines";
    EXPECT_FALSE(noMore.ran()) << "the window closed";
    EXPECT_EQ(countRows("PO"), 1);
    EXPECT_EQ(stockAt(ink, north), 4 + 5);
    ASSERT_EQ(list->grid->grid().rows(), 2) << "the list shows the order stored";
    EXPECT_EQ(list->cellText(1, 7), "5");
}

// The same, with the server still out of reach when the window closes: the
// employee is told the order may have gone in and will be looked for; after
// the connection is back it is found, the employee told and the list
// refreshed; it is stored once.
TEST_F(PurchaseWindows, AnOrderClosedOutOfReachWhileItsSaveIsInDoubtIsLookedForOnceConnected) {
    list->setConnection(&relayedConnection());
    QString question, later;
    OrderClosedInDoubt closing(*relayed, supplier, CuttingProxy::Cut::afterCommit, false);
    ModalScript leave({[&](QWidget *modal) { question = modal->findChild<QLabel *>()->text(); },
                       ModalScript::click("YesButton")});
    list->insertActionExecute();

    EXPECT_EQ(question,
              "無法連線, 未能確定單據是否已儲存, 單據可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?");
    EXPECT_TRUE(hasPendingDoubts());
    EXPECT_EQ(list->grid->grid().rows(), 1) << "nothing shown as stored yet";

    // Connected again, as after the main window's reconnect.
    ASSERT_TRUE(reconnectIfLost(relayed->connection()));
    ModalScript laterMessage({readMessage(later)});
    EXPECT_TRUE(settlePendingDoubts(relayed->connection(), list.get()));
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存" + numbered("PO") + ", 列表已更新, 不用再輸入.");
    EXPECT_FALSE(hasPendingDoubts());
    EXPECT_EQ(countRows("PO"), 1);
    EXPECT_EQ(stockAt(ink, north), 4 + 5);
    ASSERT_EQ(list->grid->grid().rows(), 2) << "the list refreshed";
    EXPECT_EQ(list->cellText(1, 7), "5");
}

// A doubt kept from a closed window is settled before any later save is
// sent: the clerk who enters the same order again is not answered "stored"
// about the second one.
TEST_F(PurchaseWindows, ADoubtKeptFromAClosedWindowIsSettledBeforeTheNextSave) {
    list->setConnection(&relayedConnection());
    // The window looks its supplier up: connected again by then.
    keepOrderInDoubt(*list, *relayed, supplier, CuttingProxy::Cut::beforeServer);
    QString earlier;
    ModalScript entry({[&](QWidget *modal) { enterFiveInk(form(modal), supplier); }, ModalScript::click("saveButton")});
    ModalScript earlierMessage({readMessage(earlier)}, laterWindowWait);
    ShownReadOnly saved([](TPOForm &) {});
    list->insertActionExecute();
    EXPECT_FALSE(entry.leftOpen());
    EXPECT_EQ(earlier, "連線已恢復: 之前未能確定的單據沒有儲存, 請再輸入.");
    EXPECT_TRUE(saved.ran());
    EXPECT_EQ(countRows("PO"), 1) << "the order entered again, stored once";
    EXPECT_EQ(stockAt(ink, north), 4 + 5);
}

// The order list closed too before the doubt kept from its order window is
// settled: the order is still looked for and the employee told, and the
// refresh of the list that is gone is left out.
TEST_F(PurchaseWindows, ADoubtKeptFromAListClosedSinceIsStillSettled) {
    list->setConnection(&relayedConnection());
    keepOrderInDoubt(*list, *relayed, supplier, CuttingProxy::Cut::afterCommit);
    list.reset();
    QString later;
    ModalScript laterMessage({readMessage(later)});
    EXPECT_TRUE(settlePendingDoubts(relayed->connection(), nullptr));
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存" + numbered("PO") + ", 列表已更新, 不用再輸入.");
    EXPECT_FALSE(hasPendingDoubts());
    EXPECT_EQ(countRows("PO"), 1);
}

// A doubt kept from a closed window is settled at the next save, a change
// of another order: the list refreshes, the order found stored coming first,
// and the change is shown on its own order's row, not on the row it had.
TEST_F(PurchaseWindows, AChangeSavedAfterADoubtKeptMovedTheListShowsOnItsOwnRow) {
    const std::int32_t changed = storedOrder();
    list->setConnection(&relayedConnection());
    list->refreshList();
    ASSERT_EQ(list->rowOid(1), changed);
    keepOrderInDoubt(*list, *relayed, supplier, CuttingProxy::Cut::afterCommit);
    list->grid->selectGridRow(1);
    QString later;
    ModalScript change({[](QWidget *modal) { form(modal).remark2->setText("補貨"); }, ModalScript::click("saveButton")});
    ModalScript laterMessage({readMessage(later)}, laterWindowWait);
    list->updateActionExecute();
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存" + numbered("PO") + ", 列表已更新, 不用再輸入.");
    EXPECT_EQ(stored<PO>(changed).remark2, "補貨");
    ASSERT_EQ(list->grid->grid().rows(), 3);
    const int changedRow = list->grid->grid().findOid(changed);
    ASSERT_GT(changedRow, 0);
    EXPECT_EQ(list->cellText(changedRow, 6), "補貨");
    EXPECT_EQ(list->cellText(3 - changedRow, 6), "") << "the order found stored keeps its own texts";
    EXPECT_EQ(list->cellText(3 - changedRow, 7), "5");
}

// A clerk of 北倉 who may enter, change and cancel purchase orders. A doubt
// kept from a closed window is settled, as the main window's poll does,
// while the question to cancel an order is open, and found stored: the list
// refreshes, moving the order asked about. 是 cancels that order, never the
// one that came to its row.
TEST_F(PurchaseWindows, ACancelAskedWhileADoubtKeptIsSettledCancelsTheOrderAskedAbout) {
    const std::int32_t asked = storedOrder();
    const Employee clerk = asPurchaseClerk();
    list->refreshList();
    ASSERT_EQ(list->rowOid(1), asked);
    keepOrderInDoubt(*list, *relayed, supplier, CuttingProxy::Cut::afterCommit);
    list->grid->selectGridRow(1);
    QString later;
    ModalScript question({run([&] { EXPECT_TRUE(settlePendingDoubts(relayed->connection(), list.get())); }),
                          ModalScript::click("YesButton")});
    ModalScript laterMessage({readMessage(later)});
    list->deleteActionExecute();
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存" + numbered("PO") + ", 列表已更新, 不用再輸入.");
    ASSERT_EQ(countRows("PO"), 2);
    const std::int32_t found = list->rowOid(list->rowOid(1) == asked ? 2 : 1);
    EXPECT_TRUE(stored<PO>(asked).cancel);
    EXPECT_FALSE(stored<PO>(found).cancel);
    EXPECT_EQ(stored<PO>(found).employee, clerk.oid);
    EXPECT_EQ(list->cellText(list->grid->grid().findOid(asked), 4), "是");
    EXPECT_EQ(list->cellText(list->grid->grid().findOid(found), 4), "否");
}

// A clerk's order whose reply was lost, and the login that would settle it
// too. Before the clerk saves again, another till (ADMIN) saves that very
// order unchanged, or cancels it. Either way it is stored once, the clerk is
// told so under its number, and by whom it was changed or cancelled since;
// nothing is asked, and the window shows the order as the server holds it.
TEST_F(PurchaseWindows, AnOrderInDoubtAnotherTillSavedOrCancelledIsStoredOnceAndNamed) {
    asPurchaseClerk();
    const QString admin = QString::fromStdString(employeeName(*connection, server->adminOid()));
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "saved unchanged");
        const int before = countRows("PO");
        std::int32_t oid = 0;
        QString number, lost, unsettled, told, numberShown;
        bool shownCancelled = false;
        ModalScript entry({[&](QWidget *modal) {
                               enterFiveInk(form(modal), supplier);
                               relayed->relay.cutNext(CuttingProxy::Cut::afterCommit);
                           },
                           ModalScript::click("saveButton")});
        ModalScript lostMessage(
            {run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); }), readMessage(lost)});
        ModalScript unsettledMessage({run([&] {
                                          oid = newestRow("PO");
                                          number = numbered("PO");
                                          if (cancelled) {
                                              cancelDocumentRecord(*connection, "PO", oid, server->adminOid());
                                              return;
                                          }
                                          const PO order = stored<PO>(oid);
                                          std::vector<DocumentLine> lines;
                                          for (const PItem &line : order.pItems)
                                              lines.push_back({line.product, line.quantity, line.price});
                                          ASSERT_TRUE(updatePurchaseOrder(*connection, oid, order, lines).stored);
                                      }),
                                      readMessage(unsettled)});
        ModalScript savedAgain({ModalScript::click("saveButton")});
        // With QUILLO_SCREENSHOTS set, what the clerk is told and shown is kept there.
        const auto keep = [cancelled](QWidget *shown, const char *what) {
            if (const char *shots = std::getenv("QUILLO_SCREENSHOTS"))
                EXPECT_TRUE(shown->grab().save(QString::fromUtf8(shots) + "/order-in-doubt-" +
                                               (cancelled ? "cancelled-" : "changed-") + what + ".png"));
        };
        ModalScript answer({[&](QWidget *modal) { keep(modal, "told"); }, readMessage(told)});
        ShownReadOnly shown([&](TPOForm &window) {
            numberShown = window.id->text();
            shownCancelled = window.cancelledNote->isVisible();
            keep(&window, "shown");
        });
        list->insertActionExecute();

        EXPECT_EQ(unsettled, "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.");
        EXPECT_EQ(countRows("PO"), before + 1) << "stored once";
        ASSERT_TRUE(shown.ran());
        EXPECT_EQ(", 編號 " + numberShown, number);
        EXPECT_EQ(told, "連線中斷前單據已經儲存" + number + ", 之後已被 " + admin +
                            (cancelled ? " 注消" : " 更改") + ". 不會再儲存一次.");
        EXPECT_EQ(shownCancelled, cancelled) << "as the server holds it now";
        EXPECT_EQ(stored<PO>(oid).cancel, cancelled);
    }
}

// A quantity being typed into an opened order (7, its editor still open)
// when the close box is pressed: it counts as entered, so the window asks
// before the change is lost; kept, the 7 is there and saved.
TEST_F(PurchaseWindows, AQuantityStillBeingTypedAtTheCloseBoxIsKeptAndAskedAbout) {
    const std::int32_t oid = storedOrder();
    list->refreshList();
    list->grid->selectGridRow(1);
    QString question, quantityKept;
    ModalScript window({[](QWidget *modal) {
                            TPOForm &opened = form(modal);
                            opened.grid->selectCell(1, 3);
                            opened.grid->startEditing();
                            ASSERT_NE(opened.grid->openEditor(), nullptr);
                            opened.grid->openEditor()->setText("7");
                        },
                        ModalScript::closeWindow(),
                        [&](QWidget *modal) { quantityKept = form(modal).cell(1, 3); },
                        ModalScript::click("saveButton")});
    ModalScript asked({readMessage(question)});  // Esc: no, the window stays
    list->updateActionExecute();
    EXPECT_EQ(question, "入貨單還未儲存, 輸入的貨品將會失去.\n離開嗎?");
    EXPECT_EQ(quantityKept, "7");
    EXPECT_EQ(stored<PO>(oid).pItems.at(0).quantity, 7);
}

// A clerk's order in doubt; in the window that comes back the quantity is
// changed to 7 and Esc pressed with the server reachable: the order is found
// stored, and the clerk is told the change was not.
TEST_F(PurchaseWindows, AnEditMadeWhileAnOrderIsInDoubtIsSaidUnsavedWhenTheWindowCloses) {
    asPurchaseClerk();
    QString told;
    OrderClosedInDoubt closing(*relayed, supplier, CuttingProxy::Cut::afterCommit, true,
                               [](TPOForm &window) { window.setCell(1, 3, "7"); });
    ModalScript toldMessage({readMessage(told)});
    list->insertActionExecute();
    EXPECT_TRUE(closing.closed.ran());
    EXPECT_EQ(told, "連線中斷前單據已經儲存" + numbered("PO") + ", 不會再儲存一次.\n之後的修改沒有儲存, 請以更改單據再輸入.");
    ASSERT_EQ(countRows("PO"), 1);
    EXPECT_EQ(stored<PO>(newestRow("PO")).pItems.at(0).quantity, 5);
}

// An earlier request lost the connection: a barcode entered logs in again
// by itself, as a save does, and takes its line. With the server out of
// reach it says so and the barcode stays in the box.
TEST_F(PurchaseWindows, ABarcodeEnteredAfterTheConnectionWasLostLogsInAgainFirst) {
    TPOForm window(nullptr);
    window.connection = &relayedConnection();
    window.lookupBranch = north;
    relayed->connection().closeSocket();
    QString lost;
    {
        ModalScript outOfReach({readMessage(lost)});
        relayed->relay.cutNext(CuttingProxy::Cut::beforeServer);
        window.barcode->setText("4710002");
        window.barcodeKeyPress();
    }
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(window.barcode->text(), "4710002") << "kept for the next try";
    EXPECT_EQ(window.cell(1, 1), "");

    ModalScript noMessage({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    window.barcodeKeyPress();
    EXPECT_FALSE(noMessage.ran());
    EXPECT_EQ(window.cell(1, 1), "P002");
    EXPECT_TRUE(relayed->connection().isConnected());
}

TEST_F(PurchaseWindows, QuantitiesAreShownTotalledAndStoredAlikeOrRefused) {
    TPOForm window(nullptr);
    showNewOrder(window);
    enterCode(window, 1, "P001");
    for (const QuantityCase &c : quantityCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = window.cell(1, 3);
        const QString message = typeIntoCell(window, 1, 3, c.typed);
        if (!c.value) {
            expectQuantityRefused(window, 1, 3, before, c.typed, message);
            continue;
        }
        EXPECT_EQ(message, "");
        EXPECT_EQ(window.cell(1, 3), c.typed);
        EXPECT_EQ(window.totalQuantity->text(), QString::number(*c.value));
        EXPECT_EQ(window.cell(1, 5), QString::fromStdString(formatNumber(*c.value * 12.5, true, -1)));
        const std::int32_t stockBefore = stockAt(pen, north);
        const OrderSaved saved = insertShown(window);
        ASSERT_TRUE(saved.stored) << saved.refusal.toStdString();
        EXPECT_EQ(stored<PO>(saved.oid).pItems.at(0).quantity, *c.value);
        EXPECT_EQ(stockAt(pen, north), stockBefore + *c.value);
    }
}

TEST_F(PurchaseWindows, TheOrderListFitsAScreen1024PixelsWide) {
    list->show();
    EXPECT_LE(list->minimumSizeHint().width(), 1024);
}

TEST_F(PurchaseWindows, EnterSearchesFromTheFirstRowForTheNumberWithOrWithoutItsPrefix) {
    const auto storeOrders = [&](std::int32_t branch, int count) {
        for (int n = 0; n < count; ++n) {
            PO order;
            order.supplier = supplier;
            order.branch = branch;
            order.employee = server->adminOid();
            order.transDate = currentDateTime();
            ASSERT_TRUE(insertPurchaseOrder(*connection, order, {{pen, 1, 12.5f}}).stored);
        }
    };
    storeOrders(south, 10);  // S0 .. S9
    storeOrders(north, 60);  // N0 .. N59
    list->branch->setCurrentIndex(0);
    list->show();
    list->nextButtonClick();
    list->nextButtonClick();
    ASSERT_EQ(list->displayRecord->text(), "顯示: 51-70");

    const struct {
        QString typed;
        QStringList numbers;
    } cases[] = {{"N7", {"N7"}}, {" S7 ", {"S7"}}, {"7", {"N7", "S7"}}, {"N07", {}}, {"X7", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        list->id->setText(c.typed);
        QTest::keyClick(list->id, Qt::Key_Return);
        QStringList numbers;
        for (int row = 1; row < list->grid->grid().rows(); ++row) numbers << list->grid->grid().cell(row, 2);
        numbers.sort();
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(list->totalRecord->text(), "總數: " + QString::number(c.numbers.size()));
        if (!c.numbers.isEmpty()) {
            EXPECT_EQ(list->displayRecord->text(), "顯示: 1-" + QString::number(c.numbers.size()));
        }
        EXPECT_EQ(list->id->text(), c.typed.toUpper()) << "the box keeps what was typed";
        list->nextButtonClick();
        list->previousButtonClick();
        EXPECT_EQ(list->totalRecord->text(), "總數: " + QString::number(c.numbers.size())) << "paging keeps the filter";
    }

    QString refusal;
    ModalScript told({readMessage(refusal)});
    list->id->setText("N7A");
    QTest::keyClick(list->id, Qt::Key_Return);
    EXPECT_TRUE(told.ran());
    EXPECT_EQ(refusal, "入貨編號必須是數字或分店字頭加數字.");
    list->hide();
}

// A clerk who may change orders opens one of sixty lines while the
// connection is cut at each request of the reading in turn (the order, its
// supplier, its employee, its lines): the window never opens half filled,
// where a save would replace the stored lines with what it shows; the list
// says the connection is lost, once. With the connection whole it opens with
// every line.
TEST_F(PurchaseWindows, AnOrderThatCannotBeReadWholeNeverOpens) {
    clientState().currentEmployee.updatePermission = 1 << 3;  // purchase orders only
    clientState().currentEmployee.insertPermission = clientState().currentEmployee.deletePermission = 0;
    const std::int32_t oid = sixtyLineOrder();
    list->setConnection(&relayedConnection());
    list->refreshList();
    ASSERT_EQ(list->rowOid(1), oid);
    int lines = 0;
    QString total;
    bool editable = false;
    const int requests = openWithEachRequestCut(
        *relayed, "入貨單",
        [&](QWidget *modal) {
            lines = int(form(modal).savedLines().size());
            total = form(modal).totalQuantity->text();
            editable = form(modal).saveButton->isVisible();
        },
        [&] {
            list->grid->selectGridRow(1);
            list->updateActionExecute();
        });
    EXPECT_EQ(requests, 4) << "the order, its supplier, its employee and its lines";
    EXPECT_TRUE(editable);
    EXPECT_EQ(lines, 60);
    EXPECT_EQ(total, "1,830");
    EXPECT_EQ(stored<PO>(oid).pItems.size(), 60u);
}

// 10,000 at 0.125 and 9 at 1,234,567.89 (stored as the real4 1,234,567.875):
// list, window and paper show one total, worked out from the stored prices;
// the order opened and saved with only its remark changed keeps every price,
// and its products keep their purchase and average costs to the last bit.
TEST_F(PurchaseWindows, AReopenedOrderSavedAgainKeepsEveryStoredFigure) {
    PO order;
    order.supplier = supplier;
    order.branch = north;
    order.employee = server->adminOid();
    ASSERT_TRUE(insertPurchaseOrder(*connection, order, {{pen, 10000, 0.125f}, {ink, 9, 1234567.89f}}).stored);
    const Product penBefore = stored<Product>(pen);
    const Product inkBefore = stored<Product>(ink);
    list->refreshList();
    ASSERT_EQ(list->grid->grid().rows(), 2);
    const QString listTotal = list->cellText(1, 8);
    list->grid->selectGridRow(1);

    QStringList prices, amounts, paper;
    QString total;
    int priceWidth = 0, amountWidth = 0, priceNeeds = 0, amountNeeds = 0;
    double figureGap = -1;
    // The order window first: a window goes to the oldest script waiting.
    ModalScript change({[&](QWidget *modal) {
                            TPOForm &window = form(modal);
                            for (int row : {1, 2}) {
                                prices << window.cell(row, 4);
                                amounts << window.cell(row, 5);
                            }
                            total = window.totalAmount->text();
                            const QFontMetrics metrics(window.grid->font());
                            priceWidth = window.grid->columnWidth(4);
                            amountWidth = window.grid->columnWidth(5);
                            priceNeeds = metrics.horizontalAdvance(prices.value(1));
                            amountNeeds = metrics.horizontalAdvance(amounts.value(1));
                            if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the window to look at
                                EXPECT_TRUE(window.grab().save(QString::fromUtf8(shots) + "/purchase-figures.png"));
                            }
                            window.printActionExecute();
                            window.remark2->setText("備註改了");
                        },
                        ModalScript::click("saveButton")});
    ModalScript preview(
        {[&](QWidget *modal) {
            const PageDocument &document = qobject_cast<TPrintPreviewForm *>(modal)->document();
            if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the paper to look at
                EXPECT_TRUE(writePdf(QString::fromUtf8(shots) + "/purchase-figures.pdf", document));
            }
            const TextOp *quantity = nullptr;
            for (int page = 0; page < document.pageCount(); ++page)
                for (const DrawOp &op : document.page(page).ops)
                    if (const auto *text = std::get_if<TextOp>(&op)) {
                        paper << text->text;
                        if (text->text == "9") quantity = text;
                        if (text->text == "1,234,567.88" && quantity) {
                            const double left = text->box.right() -
                                                 pageFontMetrics(text->font).horizontalAdvance(text->text);
                            figureGap = (left - quantity->box.right()) * document.paperScale();
                        }
                    }
            modal->close();
        }},
        laterWindowWait);
    list->updateActionExecute();
    ASSERT_TRUE(change.ran());
    ASSERT_TRUE(preview.ran());

    EXPECT_EQ(listTotal, "11,112,360.88") << "1,250 + 9 x 1,234,567.875";
    EXPECT_EQ(prices, (QStringList{"0.125", "1,234,567.88"})) << "forms that read back as the prices stored";
    EXPECT_EQ(amounts, (QStringList{"1,250", "11,111,110.88"}));
    EXPECT_EQ(total, listTotal);
    EXPECT_TRUE(paper.contains(listTotal)) << paper.join('|').toStdString();
    EXPECT_TRUE(paper.contains("1,250"));
    EXPECT_GT(priceWidth, priceNeeds) << "the whole price shows";
    EXPECT_GT(amountWidth, amountNeeds) << "the whole amount shows";
    EXPECT_GE(figureGap, 6.0) << "the quantity and the price beside it read as two figures on paper";

    const PO saved = stored<PO>(list->rowOid(1));
    EXPECT_EQ(saved.remark2, "備註改了");
    ASSERT_EQ(saved.pItems.size(), 2u);
    EXPECT_EQ(saved.pItems[0].price, 0.125f);
    EXPECT_EQ(saved.pItems[1].price, 1234567.89f);
    EXPECT_EQ(list->cellText(1, 8), listTotal);
    for (const auto &[oid, before] : {std::pair{pen, penBefore}, std::pair{ink, inkBefore}}) {
        const Product after = stored<Product>(oid);
        EXPECT_EQ(after.purchaseCost, before.purchaseCost) << before.name;
        EXPECT_EQ(after.averageCost, before.averageCost) << before.name;
    }
    EXPECT_EQ(penBefore.purchaseCost, 0.125f);
}

// A line takes the product's last purchase price as stored, by its code (the
// picker's text) and by its barcode alike, and saves it unchanged.
TEST_F(PurchaseWindows, AProductsLastPriceOfThreeDecimalsIsTakenAndSavedWhole) {
    const std::int32_t screw = addProduct("P003", "螺絲", "4710003", 0.125f, 0);
    TPOForm window(nullptr);
    showNewOrder(window);
    enterCode(window, 1, "P003");
    const QString picked = window.cell(1, 4);
    window.barcode->setText("4710003");
    window.barcodeKeyPress();
    EXPECT_EQ(picked, "0.125");
    EXPECT_EQ(window.grid->lines().row(1).mid(3, 3), (QStringList{"2", "0.125", "0.25"})) << "one line: the same price";
    const OrderSaved saved = insertShown(window);
    ASSERT_TRUE(saved.stored) << saved.refusal.toStdString();
    EXPECT_EQ(stored<PO>(saved.oid).pItems.at(0).price, 0.125f);
    EXPECT_EQ(stored<Product>(screw).purchaseCost, 0.125f);
}

// A clerk who may enter and change orders types prices of three decimals and
// more. Saved, opened and saved again with only its remark changed, the order
// keeps every price to the last bit, and its products their costs and stock
// (though a later order moved one product's costs on);
// with one line's quantity changed, the other lines keep theirs and the
// changed line's amount comes from its price as stored, in the window and
// in the list alike.
TEST_F(PurchaseWindows, PricesOfManyDecimalsSurviveOpeningAndSavingAgain) {
    clientState().currentEmployee.insertPermission = clientState().currentEmployee.updatePermission = 1 << 3;
    clientState().currentEmployee.deletePermission = 0;
    const QStringList typed{"12.345", "0.001", "9999.999", "0.0001", "1234567.8"};
    std::vector<std::int32_t> products{pen, ink};
    for (int n = 3; n <= typed.size(); ++n)
        products.push_back(addProduct("P00" + std::to_string(n), "零件" + std::to_string(n), "", 1.0f, 0));
    ModalScript entry({[&](QWidget *modal) {
                           TPOForm &window = form(modal);
                           window.showSupplier(supplier);
                           for (int row = 1; row <= typed.size(); ++row) {
                               enterCode(window, row, QString("P00%1").arg(row));
                               EXPECT_EQ(typeIntoCell(window, row, 4, typed[row - 1]), "");
                           }
                       },
                       ModalScript::click("saveButton")});
    ShownReadOnly savedShown([](TPOForm &) {});
    list->insertActionExecute();
    ASSERT_TRUE(savedShown.ran());
    const std::int32_t oid = list->rowOid(1);
    const PO first = stored<PO>(oid);
    ASSERT_EQ(first.pItems.size(), std::size_t(typed.size()));
    for (int line = 0; line < typed.size(); ++line)
        EXPECT_EQ(first.pItems[std::size_t(line)].price, std::stof(typed[line].toStdString())) << line;
    PO later;  // moves the pen's purchase and average costs on, at the other branch
    later.supplier = supplier;
    later.branch = south;
    later.employee = server->adminOid();
    ASSERT_TRUE(insertPurchaseOrder(*connection, later, {{pen, 3, 5.0f}}).stored);
    std::vector<Product> before;
    for (std::int32_t product : products) before.push_back(stored<Product>(product));

    QStringList pricesShown;
    ModalScript remarked({[&](QWidget *modal) {
                              TPOForm &window = form(modal);
                              for (int row = 1; row <= typed.size(); ++row) pricesShown << window.cell(row, 4);
                              window.remark2->setText("備註改了");
                          },
                          ModalScript::click("saveButton")});
    list->grid->selectGridRow(1);
    list->updateActionExecute();
    ASSERT_TRUE(remarked.ran());
    EXPECT_EQ(pricesShown, (QStringList{"12.345", "0.001", "9,999.999", "0.0001", "1,234,567.75"}));
    EXPECT_EQ(stored<PO>(oid).pItems, first.pItems);
    EXPECT_EQ(stored<PO>(oid).remark2, "備註改了");
    for (std::size_t n = 0; n < products.size(); ++n) EXPECT_EQ(stored<Product>(products[n]), before[n]) << n;

    QString amountShown, totalShown;
    ModalScript oneQuantity({[&](QWidget *modal) {
                                 TPOForm &window = form(modal);
                                 EXPECT_EQ(typeIntoCell(window, 3, 3, "7"), "");
                                 amountShown = window.cell(3, 5);
                                 totalShown = window.totalAmount->text();
                             },
                             ModalScript::click("saveButton")});
    list->grid->selectGridRow(1);
    list->updateActionExecute();
    ASSERT_TRUE(oneQuantity.ran());
    const PO changed = stored<PO>(oid);
    ASSERT_EQ(changed.pItems.size(), first.pItems.size());
    for (std::size_t line = 0; line < changed.pItems.size(); ++line) {
        EXPECT_EQ(changed.pItems[line].price, first.pItems[line].price) << line;
        EXPECT_EQ(changed.pItems[line].quantity, line == 2 ? 7 : 1) << line;
    }
    EXPECT_EQ(amountShown, "69,999.99") << "7 x 9,999.999 as stored (9,999.9990234375)";
    for (std::size_t n : {0u, 1u, 3u, 4u}) EXPECT_EQ(stored<Product>(products[n]), before[n]) << n;
    const QString listed = list->cellText(1, 8);
    list->refreshList();
    EXPECT_EQ(list->cellText(1, 8), listed);
    EXPECT_EQ(listed, totalShown);
}

// Figures as wide as an order can hold (quantities of two thousand million,
// prices of a shade under ten million, a return among them): every figure
// and total shows whole in the window, and on paper each is printed whole in
// its own cell.
TEST_F(PurchaseWindows, TheWidestFiguresShowWholeOnScreenAndPaper) {
    TPOForm window(nullptr);
    showNewOrder(window);
    enterCode(window, 1, "P001");
    EXPECT_EQ(typeIntoCell(window, 1, 3, "2,000,000,000"), "");
    EXPECT_EQ(typeIntoCell(window, 1, 4, "9,999,999"), "");
    enterCode(window, 2, "P002");
    EXPECT_EQ(typeIntoCell(window, 2, 3, "-1,999,999,999"), "");
    EXPECT_EQ(typeIntoCell(window, 2, 4, "9,999,998.5"), "");
    ASSERT_EQ(window.cell(1, 5), "19,999,998,000,000,000");
    const QFontMetrics metrics(window.grid->font());
    for (int row : {1, 2})
        for (int column : {3, 4, 5})
            EXPECT_GT(window.grid->columnWidth(column), metrics.horizontalAdvance(window.cell(row, column)))
                << window.cell(row, column).toStdString();
    for (const QLabel *total : {window.totalQuantity, window.totalAmount})
        EXPECT_GE(total->contentsRect().width(), total->fontMetrics().horizontalAdvance(total->text()))
            << total->text().toStdString();
    if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the window to look at
        EXPECT_TRUE(window.grab().save(QString::fromUtf8(shots) + "/purchase-widest.png"));
    }

    QStringList figures{window.cell(1, 3), window.cell(1, 4), window.cell(1, 5), window.cell(2, 3),
                        window.cell(2, 4), window.cell(2, 5), window.totalQuantity->text(), window.totalAmount->text()};
    ModalScript preview({[&](QWidget *modal) {
        const PageDocument &document = qobject_cast<TPrintPreviewForm *>(modal)->document();
        if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {
            EXPECT_TRUE(writePdf(QString::fromUtf8(shots) + "/purchase-widest.pdf", document));
        }
        for (int page = 0; page < document.pageCount(); ++page)
            for (const DrawOp &op : document.page(page).ops)
                if (const auto *text = std::get_if<TextOp>(&op); text && figures.contains(text->text)) {
                    if (text->box.width() > 0)  // a cell's; a label's text is drawn from a point
                        EXPECT_GE(text->box.width(), pageFontMetrics(text->font).horizontalAdvance(text->text))
                            << text->text.toStdString();
                    figures.removeOne(text->text);
                }
        modal->close();
    }});
    window.printActionExecute();
    ASSERT_TRUE(preview.ran());
    EXPECT_TRUE(figures.isEmpty()) << "not printed whole: " << figures.join('|').toStdString();
}

// Prices nobody typed, stored as real4s, come in the List rows as amount
// texts ("2.50", "1,234,567.88") or, where those would be another real4,
// with every decimal they need (0.125, 3.501). A clerk who may change orders
// opens the order and saves it with only its remark changed: every price is
// kept to the last bit, and the window's total is the list's.
TEST_F(PurchaseWindows, PricesNobodyTypedSurviveOpeningAndSavingBitForBit) {
    clientState().currentEmployee.updatePermission = 1 << 3;
    clientState().currentEmployee.insertPermission = clientState().currentEmployee.deletePermission = 0;
    PO order;
    order.supplier = supplier;
    order.branch = north;
    order.employee = server->adminOid();
    const OrderSaved saved = insertPurchaseOrder(
        *connection, order,
        {{pen, 10000, 0.125f}, {ink, 10000, 3.501f}, {pen, 4, 2.5f}, {ink, 9, 1234567.89f}, {pen, 1, 14.1f}});
    ASSERT_TRUE(saved.stored);
    const PO first = stored<PO>(saved.oid);
    list->searchButtonClick();
    ASSERT_EQ(list->rowOid(1), saved.oid);
    const QString listed = list->cellText(1, 8);

    QStringList pricesShown;
    QString totalShown;
    ModalScript remarked({[&](QWidget *modal) {
                              TPOForm &window = form(modal);
                              for (int row = 1; row <= 5; ++row) pricesShown << window.cell(row, 4);
                              totalShown = window.totalAmount->text();
                              window.remark2->setText("備註改了");
                          },
                          ModalScript::click("saveButton")});
    list->grid->selectGridRow(1);
    list->updateActionExecute();
    ASSERT_TRUE(remarked.ran());
    EXPECT_EQ(pricesShown, (QStringList{"0.125", "3.501", "2.50", "1,234,567.88", "14.10"}));
    EXPECT_EQ(totalShown, listed);
    EXPECT_EQ(listed, "11,147,394.97") << "each amount from its real4 as stored, the sum rounded once";
    const PO again = stored<PO>(saved.oid);
    EXPECT_EQ(again.remark2, "備註改了");
    ASSERT_EQ(again.pItems.size(), first.pItems.size());
    for (std::size_t line = 0; line < again.pItems.size(); ++line)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again.pItems[line].price),
                  std::bit_cast<std::uint32_t>(first.pItems[line].price))
            << line;
}
