// The sales-order list and window against a real server: a sale short of
// stock, a walk-in sale, the lines that are saved, a refused change, the
// 入貨 button and the delivery note without its template.
#include "client/documents/sales/so_form.h"
#include "client/documents/sales/so_list_form.h"
#include "client/documents/sales_logic/sales_order_requests.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/lists/list_window.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "tests/document_support/cut_opening.h"
#include "tests/document_support/document_fixture.h"
#include "tests/print/page_ops.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

QStringList gridColumn(ListWindow &list, int column) {
    QStringList texts;
    for (int row = 1; row < list.grid->grid().rows(); ++row) texts << list.grid->grid().cell(row, column);
    return texts;
}

TSOForm *salesForm(QWidget *modal) {
    auto *form = qobject_cast<TSOForm *>(modal);
    EXPECT_NE(form, nullptr);
    return form;
}

// The barcode box takes a scan.
ModalScript::Step scan(const QString &barcode) {
    return [barcode](QWidget *modal) {
        TSOForm *form = salesForm(modal);
        form->barcode->setText(barcode);
        form->barcodeKeyPress();
    };
}

ModalScript::Step inForm(std::function<void(TSOForm &)> work) {
    return [work](QWidget *modal) { work(*salesForm(modal)); };
}

// Runs the steps on the sales window once it is shown read-only: a new order
// the server stored comes back so at once, with no turn of the event loop
// while it was hidden (which a ModalScript would need to take it again).
class ReadOnlyShowing {
public:
    explicit ReadOnlyShowing(std::vector<ModalScript::Step> steps) : steps(std::move(steps)) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    bool ran() const { return hasRun; }

private:
    void poll() {
        auto *form = qobject_cast<TSOForm *>(QApplication::activeModalWidget());
        if (!form || !form->saveButton->isHidden()) return;
        timer.stop();
        hasRun = true;
        QPointer<QWidget> guard(form);
        for (const ModalScript::Step &step : steps) {
            if (!guard || !guard->isVisible()) break;
            step(guard);
        }
        if (guard && guard->isVisible()) guard->close();
    }

    std::vector<ModalScript::Step> steps;
    QTimer timer;
    bool hasRun = false;
};

class SalesWindows : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        Branch branch = stored<Branch>(north);
        branch.so = "N";
        server->withDatabase([&](zelboDatabase &database) { updateRecord(database, branch); });
        pen = addProduct("P001", "原子筆", "4710001", 10, 2);
        ink = addProduct("P002", "墨水", "4710002", 3, 50);
        list = std::make_unique<TSOListForm>(nullptr);
        list->setConnection(connection.get());
        list->branch->addItems({"北倉", "南倉"});
        list->branch->setCurrentIndex(1);
    }
    void TearDown() override {
        forgetPendingDoubts();
        list.reset();
        clearModuleRegistry();
        DocumentWindowTest::TearDown();
    }

    // A sale of 1 ink at 北倉, stored before the list takes a relayed
    // connection and shows it.
    std::int32_t listedSale() {
        SO sale;
        sale.branch = north;
        sale.employee = server->adminOid();
        const SalesOrderReply inserted = insertSalesOrder(*connection, sale, {{1, ink, 0}});
        EXPECT_TRUE(inserted.stored);
        list->setConnection(&relayedConnection());
        list->searchButtonClick();
        return inserted.stored ? inserted.stored->oid : 0;
    }

    // The list works for a clerk of 北倉 who may enter, change and cancel
    // sales, through the relay.
    void asSalesClerk() {
        Employee clerk;
        clerk.id = "CLERK";
        clerk.branch = north;
        clerk.permission = 0b101;  // log in, sales
        clerk.insertPermission = clerk.deletePermission = 0b10;
        clerk.updatePermission = 0b10000;
        clerk.oid = server->addEmployee(clerk, "PW");
        clientState().currentEmployee = clerk;
        list->setConnection(&relayedConnection("CLERK", "PW"));
    }

    // A sale of one ink whose reply is lost, and the login that would
    // settle it too; the window comes back and `closing` runs on it, then
    // `afterClosing` on the box its close shows.
    void saleInDoubt(const std::function<void(TSOForm &)> &closing, std::vector<ModalScript::Step> afterClosing) {
        const auto loginCut = run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); });
        ModalScript entry({scan("4710002"), inForm([&](TSOForm &) { relayed->relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                           ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({loginCut});
        ModalScript unsettledMessage({});
        ModalScript closed({inForm(closing)});
        ModalScript after(std::move(afterClosing));
        list->insertActionExecute();
        EXPECT_TRUE(closed.ran());
        EXPECT_TRUE(after.ran());
    }

    std::int32_t pen = 0;
    std::int32_t ink = 0;
    std::unique_ptr<TSOListForm> list;
};

TEST_F(SalesWindows, ASaleShortOfStockShowsTheServerTextAndTheWindowAgainWithItsLines) {
    QString refusal;
    QString quantityShownAgain;
    ModalScript entry({scan("4710001"), scan("4710001"), scan("4710001"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript message({readMessage(refusal)});
    ModalScript again({inForm([&](TSOForm &form) { quantityShownAgain = form.cell(1, 3); }), leaveUnsaved()});
    list->insertActionExecute();

    EXPECT_EQ(refusal, "原子筆 沒有足夠庫存, 欠1件");
    EXPECT_EQ(quantityShownAgain, "3");
    EXPECT_EQ(list->grid->grid().rows(), 1) << "nothing was stored";
    EXPECT_EQ(stockAt(pen, north), 2);
}

// A cancelled order opens read-only and says so, although the employee may
// change orders; the list counts the order its own save added.
TEST_F(SalesWindows, ACancelledOrderOpensReadOnlySayingSo) {
    ModalScript entry({scan("4710002"), ModalScript::pressKey(Qt::Key_F2)});
    ReadOnlyShowing saved({});
    list->insertActionExecute();
    ASSERT_TRUE(saved.ran());
    EXPECT_EQ(list->totalRecord->text(), "總數: 1");
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-1");

    list->grid->selectGridRow(1);
    ModalScript yes({ModalScript::pressKey(Qt::Key_Y)});
    list->deleteActionExecute();
    ASSERT_EQ(list->cellText(1, 4), "是");

    bool saveHidden = false, importHidden = false;
    QString note;
    ModalScript view({inForm([&](TSOForm &form) {
                          saveHidden = form.saveButton->isHidden() && !form.saveAction->isEnabled();
                          importHidden = !form.ImportButton->isVisible();
                          note = form.cancelledNote->isVisible() ? form.cancelledNote->text() : "";
                      }),
                      ModalScript::pressKey(Qt::Key_Escape)});
    list->updateActionExecute();
    EXPECT_TRUE(view.ran());
    EXPECT_TRUE(saveHidden);
    EXPECT_TRUE(importHidden);
    EXPECT_EQ(note, "出貨單已注銷.");
}

TEST_F(SalesWindows, AWalkInSaleListsAsStreetCustomerAndNeverMatchesACustomerFilter) {
    bool savedShownReadOnly = false;
    QString number;
    ModalScript entry({setText("customer", "路人"), scan("4710001"), ModalScript::pressKey(Qt::Key_F2)});
    ReadOnlyShowing view({inForm([&](TSOForm &form) {
                          savedShownReadOnly = form.saveButton->isHidden() && form.printButton->isVisible() &&
                                               form.cancelButton->text() == "退出";
                          number = form.id->text();
                      }),
                      ModalScript::pressKey(Qt::Key_Escape)});
    list->insertActionExecute();

    EXPECT_TRUE(savedShownReadOnly);
    const SO order = stored<SO>(list->rowOid(1));
    EXPECT_EQ(order.customer, 0);
    EXPECT_EQ(order.employee, server->adminOid());
    EXPECT_EQ(number, "N" + QString::number(order.id));
    const QDateTime date = QDateTime::fromSecsSinceEpoch(order.transDate);
    EXPECT_EQ(list->grid->grid().row(1), (QStringList{QString::number(order.oid),
                                                      shortDateText(order.transDate) + " " + date.toString("HH:mm"),
                                                      number, "路人", "否", "", "1", "10"}))
        << "the typed name until the list is read again; the server's time of the order";

    Customer customer;
    customer.name = "大華公司";
    SO sold = order;
    sold.customer = store(customer);
    sold.transDate = order.transDate - 1;
    sold.items = {{1, ink, 3}};
    store(sold);
    list->searchButtonClick();
    EXPECT_EQ(gridColumn(*list, 3), (QStringList{"街客", "大華公司"}));
    for (const auto &[filter, expected] : {std::pair{"大華", QStringList{"大華公司"}}, {"街客", QStringList{}}}) {
        list->customer->setText(filter);
        list->searchButtonClick();
        EXPECT_EQ(gridColumn(*list, 3), expected) << filter;
    }

    // The number as the list shows it, prefix and all.
    list->customer->clear();
    list->id->setText(number);
    list->show();
    QTest::keyClick(list->id, Qt::Key_Return);
    list->hide();
    const QStringList numbers = gridColumn(*list, 2);
    EXPECT_FALSE(numbers.isEmpty());
    for (const QString &found : numbers) EXPECT_EQ(found, number);

    // The hint and the refusal say what the box takes.
    QStringList labels;
    for (const QLabel *label : list->actionPanel->findChildren<QLabel *>()) labels << label->text();
    EXPECT_TRUE(labels.contains("說明: 出貨編號尋找請輸入數字或分店字頭加數字")) << labels.join('|').toStdString();
    QString refusal;
    ModalScript told({readMessage(refusal)});
    list->id->setText("N7A");
    list->searchButtonClick();
    EXPECT_EQ(refusal, "出貨編號必須是數字或分店字頭加數字.");
}

TEST_F(SalesWindows, EveryLineHoldingAProductIsSavedAndARefusedChangeKeepsTheEdits) {
    ModalScript entry({scan("4710001"), inForm([&](TSOForm &form) {
                           form.setCell(3, 0, QString::number(ink));
                           form.setCell(3, 1, "P002");
                           form.setCell(3, 2, "墨水");
                           form.setCell(3, 3, "4");
                           form.setCell(3, 4, "3");
                       }),
                       ModalScript::pressKey(Qt::Key_F2)});
    ReadOnlyShowing view({ModalScript::pressKey(Qt::Key_Escape)});
    list->insertActionExecute();
    ASSERT_TRUE(view.ran());
    const std::int32_t oid = list->rowOid(1);
    EXPECT_EQ(stored<SO>(oid).items.size(), 2u) << "the line after the empty row is saved too";
    EXPECT_EQ(stockAt(ink, north), 46);

    QString refusal;
    QString editedQuantity;
    ModalScript change({inForm([](TSOForm &form) { form.setCell(1, 3, "99"); }), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript message({readMessage(refusal)});
    ModalScript again({inForm([&](TSOForm &form) { editedQuantity = form.cell(1, 3); }), leaveUnsaved()});
    list->grid->selectGridRow(1);
    list->gridDblClick();

    EXPECT_EQ(refusal.left(3), "原子筆");
    EXPECT_EQ(editedQuantity, "99") << "the window comes back with the edits";
    EXPECT_EQ(stored<SO>(oid).items.front().quantity, 1);
    EXPECT_EQ(stockAt(pen, north), 1);
}

// The purchase-order list as the 入貨 button meets it.
class ReceivingList : public ListWindow {
public:
    explicit ReceivingList(QWidget *owner) : ListWindow(owner, "入貨列表", "po.htm", {{"ID", 1}}) {
        branch = new QComboBox(this);
        branch->addItem("所有");
    }
    QComboBox *branchCombo() override { return branch; }
    void refreshList() override {}

    QComboBox *branch;
    static inline QStringList itemsAtInsert;
    static inline int selectedAtInsert = -1;

protected:
    void insertRecord() override {
        itemsAtInsert.clear();
        for (int item = 0; item < branch->count(); ++item) itemsAtInsert << branch->itemText(item);
        selectedAtInsert = branch->currentIndex();
    }
    void updateRecord(int) override {}
    void deleteRecords(const std::vector<int> &) override {}
};

TEST_F(SalesWindows, ASavedOrderReceivesGoodsForItsBranchAndPrintsThroughThePreviewWithoutTemplate) {
    registerModuleWindow(Module::purchaseOrders, [](QWidget *owner) { return std::make_unique<ReceivingList>(owner); });
    SO order;
    order.branch = south;
    order.transDate = 1700000000;
    order.items = {{1, ink, 3}};
    store(order);
    list->fromDate->setDate(QDate(2023, 1, 1));
    list->branch->setCurrentIndex(0);
    ASSERT_EQ(list->grid->grid().rows(), 2);
    clientState().currentEmployee.updatePermission = 0;

    QString notice;
    QString titleLine3 = "not previewed";
    QStringList orderBranchBox;
    ModalScript view({inForm([&](TSOForm &form) {
                          for (int item = 0; item < form.branch->count(); ++item)
                              orderBranchBox << form.branch->itemText(item);
                          form.poButtonClick();
                      }),
                      ModalScript::pressKey(Qt::Key_F10), ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript message({readMessage(notice)});
    ModalScript preview({[&](QWidget *modal) {
        titleLine3 = qobject_cast<TPrintPreviewForm *>(modal)->titleBlock[2];
        modal->close();
    }});
    list->grid->selectGridRow(1);
    list->gridDblClick();

    EXPECT_EQ(orderBranchBox, QStringList{"南倉"});
    EXPECT_EQ(ReceivingList::itemsAtInsert, (QStringList{"所有", "北倉", "南倉"}));
    EXPECT_EQ(ReceivingList::selectedAtInsert, 2);
    EXPECT_TRUE(notice.contains("delivery.xls")) << "said on screen first: " << notice.toStdString();
    EXPECT_EQ(titleLine3, "") << "the customer's paper carries no notice";
}

} // namespace

// A sale of the same lines was stored just before, from elsewhere (the list
// does not show it): it is never taken for the sale of a save whose request
// was dropped.
TEST_F(SalesWindows, ASaleCutOffAtSaveComesBackWithItsLinesAndIsNeverStoredTwice) {
    list->setConnection(&relayedConnection());
    SO lookAlike;
    lookAlike.branch = north;
    lookAlike.employee = server->adminOid();
    ASSERT_TRUE(insertSalesOrder(*connection, lookAlike, {{2, ink, 0}}).stored);
    struct Case {
        CuttingProxy::Cut cut;
        const char *what;
        QString afterReconnect;  // what the employee is told once the server was asked
    };
    const Case cases[] = {
        {CuttingProxy::Cut::beforeServer, "the request never arrived", "連線已恢復, 單據沒有儲存, 請再儲存."},
        {CuttingProxy::Cut::afterCommit, "the reply was lost", "連線中斷前單據已經儲存%1, 不會再儲存一次."},
    };
    int orders = 0;
    for (const Case &c : cases) {
        QString lost, told, quantityAgain, numberShown;
        ModalScript entry({scan("4710002"), scan("4710002"),
                           inForm([&](TSOForm &) { relayed->relay.cutNext(c.cut); }), ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        std::unique_ptr<ModalScript> again;
        if (c.cut == CuttingProxy::Cut::beforeServer)
            again = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{
                inForm([&](TSOForm &form) { quantityAgain = form.cell(1, 3); }), ModalScript::pressKey(Qt::Key_F2)});
        ReadOnlyShowing view({inForm([&](TSOForm &form) { numberShown = form.id->text(); }),
                              ModalScript::pressKey(Qt::Key_Escape)});
        list->insertActionExecute();

        ++orders;
        EXPECT_EQ(relayed->relay.cuts(), orders) << c.what;
        EXPECT_EQ(lost, "無法連線, 請從新連線.") << c.what;
        EXPECT_EQ(told, c.cut == CuttingProxy::Cut::afterCommit ? c.afterReconnect.arg(numbered("SO")) : c.afterReconnect)
            << c.what;
        if (again) {
            EXPECT_EQ(quantityAgain, "2") << "the window came back with its lines";
        }
        EXPECT_EQ(countRows("SO"), orders + 1) << c.what;
        EXPECT_EQ(stockAt(ink, north), 50 - 2 * (orders + 1)) << c.what;
        // Found stored, the list shows what the server lists, the sale
        // stored before included.
        ASSERT_EQ(list->grid->grid().rows(), 1 + (c.cut == CuttingProxy::Cut::afterCommit ? countRows("SO") : orders))
            << c.what;
        const SO order = stored<SO>(list->rowOid(1));
        EXPECT_EQ(numberShown, "N" + QString::number(order.id)) << "the stored order is shown: " << c.what;
    }
}

// A change of a stored sale and then its cancel, each cut off: after a lost
// reply the client logs in again, asks the server by the mark and says
// whether the change (or the cancel) went in, showing the order as stored;
// after a dropped request it says nothing went in. Nothing is sent twice,
// and a stored change is never called unsaved.
TEST_F(SalesWindows, AChangeAndACancelCutOffAreSettledByTheirMarks) {
    const std::int32_t oid = listedSale();
    ASSERT_EQ(list->grid->grid().rows(), 2);

    struct Case {
        CuttingProxy::Cut cut;
        QString changeTold, cancelTold;
        std::int32_t quantity;  // stored afterwards
        QString cancelled;      // the row's 注銷 afterwards
    };
    const Case cases[] = {
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 單據沒有儲存, 請再儲存.", "連線已恢復, 單據沒有注銷.", 1, "否"},
        {CuttingProxy::Cut::afterCommit, "連線中斷前單據已經儲存%1, 不會再儲存一次.", "連線中斷前單據已經注銷%1.", 5, "是"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changeTold.toStdString());
        {
            QString lost, told;
            ModalScript change({inForm([&](TSOForm &form) {
                                    form.setCell(1, 3, "5");
                                    relayed->relay.cutNext(c.cut);
                                }),
                                ModalScript::pressKey(Qt::Key_F2)});
            ModalScript lostMessage({readMessage(lost)});
            ModalScript toldMessage({readMessage(told)});
            // Not stored: the window comes back with the change, which is unsaved.
            // Stored: the window closes with no question of unsaved lines.
            ModalScript after({leaveUnsaved()}, c.cut == CuttingProxy::Cut::beforeServer ? 5000 : 300);
            list->grid->selectGridRow(1);
            list->gridDblClick();
            EXPECT_EQ(lost, "無法連線, 請從新連線.");
            EXPECT_EQ(told, c.changeTold.contains("%1") ? c.changeTold.arg(numbered("SO")) : c.changeTold);
            EXPECT_EQ(after.ran(), c.cut == CuttingProxy::Cut::beforeServer);
            EXPECT_EQ(stored<SO>(oid).items.at(0).quantity, c.quantity);
            EXPECT_EQ(stockAt(ink, north), 50 - c.quantity);
        }

        QString cancelLost, cancelTold;
        ModalScript question({ModalScript::click("YesButton")});
        ModalScript cancelLostMessage({readMessage(cancelLost)});
        ModalScript cancelToldMessage({readMessage(cancelTold)});
        relayed->relay.cutNext(c.cut);
        list->deleteActionExecute();
        EXPECT_EQ(cancelLost, "無法連線, 請從新連線.");
        EXPECT_EQ(cancelTold, c.cancelTold.contains("%1") ? c.cancelTold.arg(numbered("SO")) : c.cancelTold);
        EXPECT_EQ(list->grid->grid().cell(1, 4), c.cancelled);
        EXPECT_EQ(stored<SO>(oid).cancel, c.cancelled == "是");
    }
    EXPECT_EQ(stockAt(ink, north), 50) << "the cancel gave the goods back once";
}

// A new sale closed while its save is in doubt, the server out of reach: the
// doubt kept is settled at the change of another sale and found stored. The
// list refreshes with it, and the change is shown on its own sale's row.
TEST_F(SalesWindows, AChangeSavedAfterADoubtKeptMovedTheListShowsOnItsOwnRow) {
    const std::int32_t changed = listedSale();
    ASSERT_EQ(list->rowOid(1), changed);
    {
        const auto loginCut = run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); });
        ModalScript entry({scan("4710002"), inForm([&](TSOForm &) { relayed->relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                           ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({loginCut});
        ModalScript unsettledMessage({});
        ModalScript closed({loginCut, inForm([](TSOForm &form) { form.reject(); })});
        ModalScript leave({ModalScript::click("YesButton")});
        list->insertActionExecute();
        EXPECT_TRUE(leave.ran());
    }
    ASSERT_TRUE(hasPendingDoubts());

    ASSERT_TRUE(reconnectIfLost(relayed->connection()));
    QString later;
    ModalScript change({inForm([](TSOForm &form) { form.remark->setText("改過"); }), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript laterMessage({readMessage(later)});
    list->grid->selectGridRow(1);
    list->gridDblClick();
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存" + numbered("SO") + ", 列表已更新, 不用再輸入.");
    EXPECT_EQ(stored<SO>(changed).remark, "改過");
    ASSERT_EQ(list->grid->grid().rows(), 3);
    const int changedRow = list->grid->grid().findOid(changed);
    ASSERT_GT(changedRow, 0);
    EXPECT_EQ(list->cellText(changedRow, 5), "改過");
    EXPECT_EQ(list->cellText(3 - changedRow, 5), "") << "the sale found stored keeps its own texts";
}

// A clerk's sale in doubt, closed out of reach: the doubt is kept. Another
// till (ADMIN) then saves that very sale unchanged, or cancels it. Once
// connected, the clerk is told what became of it: stored, under its number,
// and changed or cancelled since by ADMIN. Either way it was stored once.
TEST_F(SalesWindows, ASaleKeptInDoubtThatAnotherTillSavedOrCancelledIsToldSoOnceConnected) {
    asSalesClerk();
    const QString admin = QString::fromStdString(employeeName(*connection, server->adminOid()));
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "saved unchanged");
        const int before = countRows("SO");
        const std::int32_t stockBefore = stockAt(ink, north);
        saleInDoubt(
            [&](TSOForm &form) {
                relayed->relay.cutNext(CuttingProxy::Cut::beforeServer);
                form.reject();
            },
            {ModalScript::click("YesButton")});  // leave, the doubt kept
        ASSERT_TRUE(hasPendingDoubts());
        const std::int32_t oid = newestRow("SO");
        if (cancelled) {
            EXPECT_EQ(cancelDocumentRecord(*connection, "SO", oid, server->adminOid()).status, Ok);
        } else {
            const SO sale = stored<SO>(oid);
            EXPECT_FALSE(updateSalesOrder(*connection, oid, sale, sale.items));
        }
        ASSERT_TRUE(reconnectIfLost(relayed->connection()));
        QString later;
        ModalScript laterMessage({readMessage(later)});
        EXPECT_TRUE(settlePendingDoubts(relayed->connection(), list.get()));

        const QString number = "N" + QString::number(stored<SO>(oid).id);
        if (cancelled)
            EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存, 編號 " + number + ", 之後已被 " + admin + " 注消.");
        else
            EXPECT_EQ(later, "連線已恢復: 之前未能確定的單據已經儲存, 編號 " + number + ", 之後已被 " + admin +
                                 " 更改, 列表已更新.");
        EXPECT_FALSE(hasPendingDoubts());
        EXPECT_EQ(countRows("SO"), before + 1) << "stored once";
        EXPECT_EQ(stockAt(ink, north), cancelled ? stockBefore : stockBefore - 1);
    }
}

// A clerk's sale in doubt; in the window that comes back the quantity is
// changed to 7 and the window closed with the server reachable: the sale
// is found stored, and the clerk is told the change was not.
TEST_F(SalesWindows, AnEditMadeWhileASaleIsInDoubtIsSaidUnsavedWhenTheWindowCloses) {
    asSalesClerk();
    QString told;
    saleInDoubt(
        [](TSOForm &form) {
            form.setCell(1, 3, "7");
            form.reject();
        },
        {readMessage(told)});
    EXPECT_EQ(told, "連線中斷前單據已經儲存" + numbered("SO") + ", 不會再儲存一次.\n之後的修改沒有儲存, 請以更改單據再輸入.");
    ASSERT_EQ(countRows("SO"), 1);
    EXPECT_EQ(stored<SO>(newestRow("SO")).items.at(0).quantity, 1);
    EXPECT_EQ(stockAt(ink, north), 50 - 1);
}

TEST_F(SalesWindows, QuantitiesAreShownTotalledAndStoredAlikeOrRefused) {
    TSOForm window(nullptr);
    window.connection = connection.get();
    window.lookupBranch = north;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.barcode->setText("4710002");
    window.barcodeKeyPress();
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
        const std::int32_t stockBefore = stockAt(ink, north);
        SO order;
        window.getRecord(order);
        order.branch = north;
        order.employee = server->adminOid();
        const SalesOrderReply reply = insertSalesOrder(*connection, order, window.saleLines());
        ASSERT_TRUE(reply.stored) << reply.refusal;
        EXPECT_EQ(stored<SO>(reply.stored->oid).items.at(0).quantity, *c.value);
        EXPECT_EQ(stockAt(ink, north), stockBefore - *c.value);
    }
}

TEST_F(SalesWindows, AStoredOrderShowsTheAmountsItsListShowsRoundedOnce) {
    const struct {
        std::vector<SItem> lines;
        const char *listAmount;
        QStringList prices;
        QStringList amounts;
    } cases[] = {
        // 29.375 + 7.5 as the server sums them; two decimals, one form.
        {{{4, pen, 7.34375}, {3, ink, 2.5}}, "36.88", {"7.34", "2.50"}, {"29.38", "7.50"}},
        // A cost of more decimals than any text of six would keep.
        {{{40000, pen, 0.1234567}}, "4,938.27", {"0.12"}, {"4,938.27"}},
        // Amounts of half a cent each: the total is their sum rounded once,
        // never the sum of the rounded amounts (0.03).
        {{{1, pen, 0.005}, {1, ink, 0.005}, {1, pen, 0.005}}, "0.02", {"0.01", "0.01", "0.01"}, {"0.01", "0.01", "0.01"}},
        // A whole cost shows its two decimals as every other cost does.
        {{{3, pen, 2.0}, {1000, ink, 1234.0}}, "1,234,006", {"2.00", "1,234.00"}, {"6", "1,234,000"}},
    };
    list->fromDate->setDate(QDate(2023, 1, 1));
    list->branch->setCurrentIndex(0);
    clientState().currentEmployee.updatePermission = 0;
    int stamp = 1700000000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listAmount);
        SO order;
        order.branch = south;
        order.transDate = ++stamp;  // the newest first in the list
        order.items = c.lines;
        store(order);
        list->searchButtonClick();
        const QString listAmount = list->grid->grid().cell(1, 7);

        QStringList prices;
        QStringList amounts;
        QString total;
        ModalScript view({inForm([&](TSOForm &form) {
                              for (int row = 1; row <= int(c.lines.size()); ++row) {
                                  prices << form.cell(row, 4);
                                  amounts << form.cell(row, 5);
                              }
                              total = form.totalAmount->text();
                          }),
                          ModalScript::pressKey(Qt::Key_Escape)});
        list->grid->selectGridRow(1);
        list->gridDblClick();

        EXPECT_EQ(listAmount, c.listAmount);
        EXPECT_EQ(prices, c.prices);
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(total, listAmount);
    }
}

// Another till's purchase moves the pen's average cost on while a sale of it
// is being entered: the saved sale, shown again and listed, shows the cost
// the server stored, not the one the window looked up.
TEST_F(SalesWindows, ASavedSaleShowsTheCostsTheServerStored) {
    ModalScript entry({scan("4710001"), inForm([&](TSOForm &) {
                           server->withDatabase([&](zelboDatabase &database) {
                               Product moved = *loadRecord<Product>(database, pen);
                               moved.averageCost = 7.34375;
                               updateRecord(database, moved);
                           });
                       }),
                       ModalScript::pressKey(Qt::Key_F2)});
    QString price, amount, total;
    ReadOnlyShowing view({inForm([&](TSOForm &form) {
        price = form.cell(1, 4);
        amount = form.cell(1, 5);
        total = form.totalAmount->text();
    })});
    list->insertActionExecute();
    ASSERT_TRUE(view.ran());
    const QString listed = list->cellText(1, 7);
    EXPECT_EQ(stored<SO>(list->rowOid(1)).items.at(0).cost, 7.34375);
    EXPECT_EQ(price, "7.34");
    EXPECT_EQ(amount, "7.34");
    EXPECT_EQ(total, "7.34");
    EXPECT_EQ(listed, "7.34");
}

// A sale of two thousand million pieces at a cost near ten million: the
// list's figure columns widen to show its quantity and total whole.
TEST_F(SalesWindows, TheListShowsTheWidestFiguresWhole) {
    SO order;
    order.branch = north;
    order.transDate = currentDateTime();
    order.items = {{2000000000, pen, 9999999.5}, {-1999999999, ink, 0.1234567}};
    store(order);
    list->show();
    ASSERT_EQ(list->grid->grid().rows(), 2);
    const QFontMetrics metrics(list->grid->font());
    for (int column : {6, 7})
        EXPECT_GT(list->grid->columnWidth(column), metrics.horizontalAdvance(list->cellText(1, column)))
            << list->cellText(1, column).toStdString();
    list->hide();
}

// A clerk who may change sales opens an order whose costs the products have
// since left behind (a purchase moved their averages) and changes one line's
// quantity: the other line keeps the cost it left with, and the list shows
// the total the server stored, the changed line costed afresh.
TEST_F(SalesWindows, AChangedOrderListsTheTotalTheServerStored) {
    clientState().currentEmployee.updatePermission = 1 << 4;  // sales orders only
    clientState().currentEmployee.insertPermission = clientState().currentEmployee.deletePermission = 0;
    SO order;
    order.branch = north;
    order.transDate = currentDateTime();
    order.items = {{4, pen, 7.34375}, {3, ink, 2.5}};
    const std::int32_t oid = store(order);
    list->searchButtonClick();
    ASSERT_EQ(list->rowOid(1), oid);
    ASSERT_EQ(list->cellText(1, 7), "36.88");

    ModalScript change({inForm([](TSOForm &form) { EXPECT_EQ(typeIntoCell(form, 2, 3, "2"), ""); }),
                        ModalScript::pressKey(Qt::Key_F2)});
    list->grid->selectGridRow(1);
    list->gridDblClick();
    ASSERT_TRUE(change.ran());
    const QString shown = list->cellText(1, 7);
    const SO saved = stored<SO>(oid);

    ASSERT_EQ(saved.items.size(), 2u);
    EXPECT_EQ(saved.items[0], order.items[0]) << "the line nobody changed";
    EXPECT_EQ(saved.items[1].quantity, 2);
    EXPECT_NE(saved.items[1].cost, 2.5) << "costed afresh at the ink's average";
    list->searchButtonClick();
    EXPECT_EQ(shown, list->cellText(1, 7)) << "the list as the server lists it";
}

// A clerk of 北倉 who may change sales changes one of two lines of a tea
// that left at costs that show alike in two decimals (3.501 and 3.504): the
// changed line is costed afresh (at 3.504 again), the other keeps its own.
// Window, paper and list agree on the total the server stored, before the
// change and after it.
TEST_F(SalesWindows, LinesOfOneProductAtCostsThatLookAlikeTotalAsStoredOnScreenPaperAndList) {
    const std::int32_t tea = addProduct("P009", "茶葉", "4710009", 3.5f, 100000);
    server->withDatabase([&](zelboDatabase &database) {
        Product moved = *loadRecord<Product>(database, tea);
        moved.averageCost = 3.504;
        updateRecord(database, moved);
    });
    SO order;
    order.branch = north;
    order.transDate = currentDateTime();
    order.items = {{10000, tea, 3.501}, {5000, tea, 3.504}};
    const std::int32_t oid = store(order);
    Employee clerk;
    clerk.id = "CLERK";
    clerk.branch = north;
    clerk.permission = 0b101;  // log in, sales orders
    clerk.insertPermission = clerk.deletePermission = 0;
    clerk.updatePermission = 1 << 4;  // sales orders
    clerk.oid = server->addEmployee(clerk, "PW");
    clientState().currentEmployee = clerk;
    list->setConnection(&relayedConnection("CLERK", "PW"));
    list->searchButtonClick();
    ASSERT_EQ(list->rowOid(1), oid);

    struct Shown {
        QStringList prices, amounts;
        QString total;
        int totalsPrinted = 0, storedCostsPrinted = 0;
    };
    // Opened read-only and printed (the delivery note falls back to the
    // preview, after saying why).
    const auto openAndPrint = [&] {
        clientState().currentEmployee.updatePermission = 0;
        Shown shown;
        QString notice;
        ModalScript view({inForm([&](TSOForm &form) {
                              for (int row = 1; row <= 2; ++row) {
                                  shown.prices << form.cell(row, 4);
                                  shown.amounts << form.cell(row, 5);
                              }
                              shown.total = form.totalAmount->text();
                              if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {  // the window to look at
                                  EXPECT_TRUE(form.grab().save(QString::fromUtf8(shots) + "/sale-alike-costs.png"));
                              }
                          }),
                          ModalScript::pressKey(Qt::Key_F10), ModalScript::pressKey(Qt::Key_Escape)});
        ModalScript message({readMessage(notice)});
        ModalScript preview({[&](QWidget *modal) {
            const PageDocument &pages = qobject_cast<TPrintPreviewForm *>(modal)->document();
            if (const char *shots = std::getenv("QUILLO_SCREENSHOTS")) {
                EXPECT_TRUE(writePdf(QString::fromUtf8(shots) + "/sale-alike-costs.pdf", pages));
            }
            shown.totalsPrinted = timesPrinted(pages, shown.total);
            shown.storedCostsPrinted = timesPrinted(pages, "3.501") + timesPrinted(pages, "3.504");
            modal->close();
        }});
        list->grid->selectGridRow(1);
        list->gridDblClick();
        EXPECT_TRUE(preview.ran());
        clientState().currentEmployee.updatePermission = 1 << 4;
        return shown;
    };

    const Shown before = openAndPrint();
    EXPECT_EQ(before.prices, (QStringList{"3.50", "3.50"}));
    EXPECT_EQ(before.amounts, (QStringList{"35,010", "17,520"}));
    EXPECT_EQ(before.total, "52,530");
    EXPECT_EQ(before.totalsPrinted, 1);
    EXPECT_EQ(list->cellText(1, 7), "52,530");

    ModalScript change({inForm([](TSOForm &form) { EXPECT_EQ(typeIntoCell(form, 2, 3, "10000"), ""); }),
                        ModalScript::pressKey(Qt::Key_F2)});
    list->grid->selectGridRow(1);
    list->gridDblClick();
    ASSERT_TRUE(change.ran());
    const SO saved = stored<SO>(oid);
    ASSERT_EQ(saved.items.size(), 2u);
    EXPECT_EQ(saved.items[0].cost, 3.501) << "the line nobody changed";
    EXPECT_EQ(saved.items[1].cost, 3.504) << "costed afresh at the tea's average";
    EXPECT_EQ(saved.items[1].quantity, 10000);
    EXPECT_EQ(list->cellText(1, 7), "70,050");

    const Shown after = openAndPrint();
    EXPECT_EQ(after.prices, (QStringList{"3.50", "3.50"}));
    EXPECT_EQ(after.amounts, (QStringList{"35,010", "35,040"}));
    EXPECT_EQ(after.total, "70,050");
    EXPECT_EQ(after.totalsPrinted, 1) << "the paper's total";
    EXPECT_EQ(after.storedCostsPrinted, 0) << "the costs kept for the amounts are not printed";
    list->searchButtonClick();
    EXPECT_EQ(list->cellText(1, 7), "70,050") << "the list as the server lists it";
}

// Three lines of one tea, 10,000 each, that left at 3.501, 3.504 and 3.502.
// A clerk changes the first and removes the third: the save names the stored
// line each sent line continues, so the untouched line keeps its own cost
// (never the changed line's), and the removed line's goods come back.
TEST_F(SalesWindows, AChangeKeepsTheCostOfEveryUntouchedLineAmongLinesAlike) {
    const std::int32_t tea = addProduct("P009", "茶葉", "4710009", 3.5f, 100000);
    SO order;
    order.branch = north;
    order.transDate = currentDateTime();
    order.items = {{10000, tea, 3.501}, {10000, tea, 3.504}, {10000, tea, 3.502}};
    const std::int32_t oid = store(order);
    asSalesClerk();
    list->searchButtonClick();
    ASSERT_EQ(list->rowOid(1), oid);
    const std::int32_t stockBefore = stockAt(tea, north);

    ModalScript change({inForm([](TSOForm &form) {
                            EXPECT_EQ(typeIntoCell(form, 1, 3, "8000"), "");
                            form.currentRow = 3;
                            ModalScript yes({ModalScript::click("YesButton")});
                            form.removeLineClick();
                        }),
                        ModalScript::pressKey(Qt::Key_F2)});
    list->grid->selectGridRow(1);
    list->gridDblClick();
    ASSERT_TRUE(change.ran());
    const SO saved = stored<SO>(oid);
    ASSERT_EQ(saved.items.size(), 2u);
    EXPECT_EQ(saved.items[0].quantity, 8000);
    EXPECT_EQ(saved.items[1], order.items[1]) << "the untouched line keeps its own cost";
    EXPECT_EQ(stockAt(tea, north), stockBefore + 2000 + 10000);
}

// A sale of sixty lines to a customer, opened by a clerk who may change
// sales while the connection is cut at each request of the reading in turn
// (the order, its customer, its employee, its lines): the window never opens
// half filled, and the list says the connection is lost, once. With the
// connection whole it opens with every line.
TEST_F(SalesWindows, ASaleThatCannotBeReadWholeNeverOpens) {
    clientState().currentEmployee.updatePermission = 1 << 4;  // sales orders only
    clientState().currentEmployee.insertPermission = clientState().currentEmployee.deletePermission = 0;
    const std::int32_t paper = addProduct("P003", "紙", "4710003", 1, 5000);
    Customer customer;
    customer.name = "大華公司";
    SO sale;
    sale.branch = north;
    sale.employee = server->adminOid();
    sale.customer = store(customer);
    std::vector<SItem> lines;
    for (int line = 1; line <= 60; ++line) lines.push_back({line, paper, 0});
    const SalesOrderReply inserted = insertSalesOrder(*connection, sale, lines);
    ASSERT_TRUE(inserted.stored);
    list->setConnection(&relayedConnection());
    list->searchButtonClick();
    ASSERT_EQ(list->rowOid(1), inserted.stored->oid);

    int linesShown = 0;
    QString customerShown;
    bool editable = false;
    const int requests = openWithEachRequestCut(
        *relayed, "出貨單",
        [&](QWidget *modal) {
            TSOForm &form = *salesForm(modal);
            linesShown = int(form.saleLines().size());
            customerShown = form.customer->text();
            editable = form.saveButton->isVisible();
        },
        [&] {
            list->grid->selectGridRow(1);
            list->gridDblClick();
        });
    EXPECT_EQ(requests, 4) << "the order, its customer, its employee and its lines";
    EXPECT_TRUE(editable);
    EXPECT_EQ(linesShown, 60);
    EXPECT_EQ(customerShown, "大華公司");
    EXPECT_EQ(stored<SO>(inserted.stored->oid).items.size(), 60u);
}
