#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/server_session.h"
#include "client/shell/partners/customer_form.h"
#include "client/shell/partners/customer_list_form.h"
#include "client/shell/partners/supplier_form.h"
#include "client/shell/partners/supplier_list_form.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/records/document_records.h"
#include "common/wire/partner_forms.h"
#include "tests/client_lists/list_window_fixture.h"
#include "tests/print/page_ops.h"
#include "tests/client_support/cutting_proxy.h"
#include "tests/document_support/relayed_session.h"
#include "tests/client_support/scripted_peer.h"
#include "tests/document_support/cut_opening.h"
#include "common/protocol/wire_values.h"
#include "common/db/sql_statement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <string_view>

namespace {

class PartnerWindows : public ListWindowTest {
protected:
    // A clerk of 北倉 who may add and delete suppliers ("CLERK", "PW"), the
    // employee of the client from now on.
    void becomeSupplierClerk() {
        Branch north;
        north.name = "北倉";
        Employee clerk;
        clerk.id = "CLERK";
        clerk.branch = store(north);
        clerk.permission = 0b1000001;  // log in, suppliers
        clerk.insertPermission = clerk.deletePermission = 0b100000;
        clerk.oid = server->addEmployee(clerk, "PW");
        clientState().currentEmployee = clerk;
    }
};

ModalScript::Step chooseCategory(int item) {
    return [item](QWidget *modal) { modal->findChild<QComboBox *>("category")->setCurrentIndex(item); };
}

TEST_F(PartnerWindows, CustomersAreAddedChangedAndGuardedAgainstAChangeMadeMeanwhile) {
    CustomerCategory retail;
    retail.name = "零售";
    retail.id = "R";
    store(retail);
    CustomerCategory wholesale;
    wholesale.name = "批發";
    wholesale.id = "W";
    store(wholesale);

    TCustomerListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    ASSERT_EQ(list.category->count(), 3);

    QString noCategory;
    ModalScript dialog({setText("name", " 陳記 "), setText("id", "c1"), ModalScript::pressKey(Qt::Key_F2),
                        chooseCategory(1), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript ask({readMessage(noCategory)});
    list.insertActionExecute();
    EXPECT_EQ(noCategory, "請選擇類別.");
    EXPECT_EQ(gridColumn(list, 1), QStringList{"批發"});
    EXPECT_EQ(gridColumn(list, 3), QStringList{"陳記"}) << "the name is trimmed";
    const std::int32_t oid = list.rowOid(1);
    EXPECT_EQ(stored<Customer>(oid).employee, server->adminOid());

    // Another employee saves the customer while this dialog is open.
    auto other = server->login();
    QString message;
    ModalScript update({run([&] {
                            Customer changed = stored<Customer>(oid);
                            changed.person = "陳太";
                            EXPECT_EQ(updateMasterRecord(*other, "Customer", oid, changed, {packCustomer, unpackCustomer},
                                                         "客戶"),
                                      Ok);
                        }),
                        setText("person", "陳生"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript mismatch({readMessage(message)});
    list.updateActionExecute();
    EXPECT_EQ(message, "這記錄已有其他使用者更改了, 不能更改.");
    EXPECT_EQ(gridColumn(list, 4), QStringList{""}) << "the row keeps its texts";

    QString employeeShown;
    ModalScript change({readText("employee", employeeShown), chooseCategory(0), setText("person", "陳生"),
                        ModalScript::pressKey(Qt::Key_F2)});
    list.gridDblClick();
    EXPECT_EQ(employeeShown.toStdString(), stored<Employee>(server->adminOid()).name) << "the name of who changed it last";
    EXPECT_EQ(gridColumn(list, 1), QStringList{"零售"});
    EXPECT_EQ(gridColumn(list, 4), QStringList{"陳生"});
    EXPECT_EQ(stored<Customer>(oid).person, "陳生");
}

TEST_F(PartnerWindows, DeletingACustomerOfASalesOrderIsRefusedAndThePickerGivesTheOid) {
    CustomerCategory retail;
    retail.name = "零售";
    retail.id = "R";
    Customer customer;
    customer.name = "陳記";
    customer.id = "C1";
    customer.category = store(retail);
    const std::int32_t oid = store(customer);
    SO order;
    order.customer = oid;
    store(order);

    TCustomerListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    QString question, refusal;
    ModalScript yes({[&](QWidget *modal) { question = modal->findChild<QLabel *>()->text(); },
                     ModalScript::pressKey(Qt::Key_F4)});
    ModalScript refused({readMessage(refusal)});
    list.deleteActionExecute();
    EXPECT_EQ(question, "刪除客戶 '陳記' 嗎?");
    EXPECT_EQ(refusal, "無法刪除 '陳記");
    EXPECT_EQ(gridColumn(list, 3), QStringList{"陳記"});

    // The sales order's picker: panel hidden, refreshed, a row chosen.
    TCustomerListForm picker(nullptr);
    picker.setConnection(connection.get());
    picker.actionPanel->hide();
    picker.refreshList();
    picker.gridDblClick();
    EXPECT_EQ(picker.result(), mrOk);
    EXPECT_EQ(picker.rowOid(picker.topSelectedRow()), oid);
}

TEST_F(PartnerWindows, SupplierSearchesQuoteTheirTextsAndDeletesReportRefusals) {
    for (const char *name : {"O'Brien", "大昌", "Brien"}) {
        Supplier supplier;
        supplier.name = name;
        supplier.id = std::string("S") + std::to_string(std::string(name).size());
        store(supplier);
    }
    TSupplierListForm list(nullptr);
    list.setConnection(connection.get());
    list.name->setText("O'B");
    list.searchKeyPress();
    EXPECT_EQ(gridColumn(list, 2), QStringList{"O'Brien"});
    EXPECT_EQ(list.totalRecord->text(), "總數: 1");
    EXPECT_EQ(list.displayRecord->text(), "顯示: 1-1");

    list.name->setText("' or name like '%");
    list.searchButtonClick();
    EXPECT_EQ(list.grid->grid().rows(), 1) << "a quote typed in a search box cannot widen it";

    list.name->clear();
    list.searchButtonClick();
    ASSERT_EQ(list.grid->grid().rows(), 4);

    // One of two selected suppliers has a purchase order.
    PO order;
    order.supplier = list.rowOid(1);
    store(order);
    const QString usedCode = list.cellText(1, 1);
    list.grid->selectionModel()->select(list.grid->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.grid->selectionModel()->select(list.grid->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString question, refusal;
    ModalScript yes({[&](QWidget *modal) { question = modal->findChild<QLabel *>()->text(); },
                     ModalScript::pressKey(Qt::Key_F4)});
    ModalScript refused({readMessage(refusal)});
    list.deleteActionExecute();
    EXPECT_EQ(question, "刪除 2 個資料嗎?");
    EXPECT_EQ(refusal, "無法刪除編號 '" + usedCode + "'");
    EXPECT_EQ(list.grid->grid().rows(), 3) << "the other one went, and the list was refreshed";
}

TEST_F(PartnerWindows, ANewSupplierTakesTheListBackToItsFirstPageAndHasNoReportButton) {
    TSupplierListForm list(nullptr);
    list.setConnection(connection.get());
    list.startRow = 25;
    bool reportShown = true;
    ModalScript dialog({[&](QWidget *modal) { reportShown = modal->findChild<QPushButton *>("supplierReport")->isVisible(); },
                        setText("name", "大昌"), ModalScript::pressKey(Qt::Key_F2)});
    list.insertActionExecute();
    EXPECT_FALSE(reportShown);
    EXPECT_EQ(list.startRow, 0);
    EXPECT_EQ(gridColumn(list, 2), QStringList{"大昌"});

    QString reportEnabled;
    ModalScript open({[&](QWidget *modal) {
                          auto *button = modal->findChild<QPushButton *>("supplierReport");
                          reportEnabled = button->isVisible() && !button->isEnabled() ? "disabled" : "other";
                      },
                      ModalScript::pressKey(Qt::Key_Escape)});
    list.updateActionExecute();
    EXPECT_EQ(reportEnabled, "disabled") << "shown, but disabled until the report is registered";
}

TEST_F(PartnerWindows, TheSupplierDialogShowsEditsAndPrintsTheFourthAddressLine) {
    // A clerk of one branch who may add and change suppliers.
    Branch north;
    north.name = "北倉";
    Employee clerk;
    clerk.id = "CLERK";
    clerk.branch = store(north);
    clerk.permission = 0b1000001;
    clerk.insertPermission = 0b100000;
    clerk.updatePermission = 0b100;
    clerk.oid = server->addEmployee(clerk, "PW");
    connection = server->login("CLERK", "PW");
    clientState().currentEmployee = clerk;

    TSupplierListForm list(nullptr);
    list.setConnection(connection.get());
    bool shown = false;
    ModalScript add({[&](QWidget *modal) { shown = modal->findChild<QLineEdit *>("address4")->isVisibleTo(modal); },
                     setText("name", "大昌"), setText("address3", "觀塘道 1 號"), setText("address4", "九龍灣 4 樓"),
                     ModalScript::pressKey(Qt::Key_F2)});
    list.insertActionExecute();
    EXPECT_TRUE(shown);
    const std::int32_t oid = list.rowOid(1);
    EXPECT_EQ(stored<Supplier>(oid).address4, "九龍灣 4 樓");

    QString read;
    bool printed = false;
    ModalScript change({readText("address4", read),
                        [&](QWidget *modal) {
                            TPrintPreviewForm preview(nullptr);
                            preview.printForm(modal, 50, 50);
                            printed = findText(preview.document().page(0), "九龍灣 4 樓") != nullptr;
                        },
                        setText("address4", "新界"), ModalScript::pressKey(Qt::Key_F2)});
    list.updateActionExecute();
    EXPECT_EQ(read, "九龍灣 4 樓");
    EXPECT_TRUE(printed);
    EXPECT_EQ(stored<Supplier>(oid).address4, "新界");
    EXPECT_EQ(stored<Supplier>(oid).employee, clerk.oid);

    TCustomerForm customer(nullptr);
    EXPECT_FALSE(customer.address4->isVisibleTo(&customer)) << "the customer dialog keeps its fourth line unseen";
}

TEST_F(PartnerWindows, APageLostWithTheConnectionIsAskedForAgainAfterTheReconnect) {
    for (int i = 1; i <= 60; ++i) {
        const std::string code = (i < 10 ? "P0" : "P") + std::to_string(i);
        Customer customer;
        customer.id = code;
        customer.name = "客戶" + code;
        store(customer);
        Supplier supplier;
        supplier.id = code;
        supplier.name = "供應商" + code;
        store(supplier);
    }
    TCustomerListForm customers(nullptr);
    TSupplierListForm suppliers(nullptr);
    struct Case {
        const char *what;
        PagedListWindow &list;
        QPushButton *button;
        int pagesTurnedBefore;
    };
    const Case cases[] = {
        {"customers, 後頁 from the first page", customers, customers.nextButton, 0},
        {"customers, 前頁 from the last page", customers, customers.previousButton, 2},
        {"suppliers, 後頁 from the first page", suppliers, suppliers.nextButton, 0},
        {"suppliers, 前頁 from the last page", suppliers, suppliers.previousButton, 2},
    };
    for (const Case &c : cases) {
        auto live = server->login();
        c.list.setConnection(live.get());
        c.list.searchButtonClick();
        for (int page = 0; page < c.pagesTurnedBefore; ++page) c.list.nextButtonClick();
        const QString before = c.list.displayRecord->text();

        live->closeSocket();
        QString lost;
        ModalScript told({readMessage(lost)});
        c.button->click();
        EXPECT_EQ(lost, "無法連線, 請從新連線.") << c.what;
        EXPECT_EQ(c.list.displayRecord->text(), before) << c.what;

        auto again = server->login();
        c.list.setConnection(again.get());
        c.button->click();
        EXPECT_EQ(c.list.displayRecord->text(), "顯示: 26-50") << c.what;
        c.list.setConnection(nullptr);
    }
}

// A List reply that the table cannot give (a status alone, an oid alone, a
// negative total, a total without its rows) is a lost connection, never an
// empty page with a total and a live 下頁.
TEST_F(PartnerWindows, AListReplyTheTableCannotGiveIsALostConnection) {
    struct Case {
        const char *what;
        Bytes reply;
    };
    const auto int32Alone = [](std::int32_t value) { return replyBody([value](WWWconnection &b) { putInt32(b, value); }); };
    const Case cases[] = {
        {"Refused alone", int32Alone(Refused)},
        {"NotFound alone", int32Alone(NotFound)},
        {"Ok alone", int32Alone(Ok)},
        {"an oid alone", int32Alone(12)},
        {"a total of 2 without rows or end mark", int32Alone(2)},
        {"a negative total with an end mark", replyBody([](WWWconnection &b) {
             putInt32(b, -3);
             putText(b, "");
         })},
    };
    TCustomerListForm customers(nullptr);
    TSupplierListForm suppliers(nullptr);
    for (PagedListWindow *list : std::initializer_list<PagedListWindow *>{&customers, &suppliers}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            ScriptedPeer peer;
            peer.answer(c.reply);
            WWWconnection scripted;
            std::string error;
            ASSERT_TRUE(scripted.connectToServer(peer.address(), {1, Timeout(0)}, error)) << error;
            list->setConnection(&scripted);
            const QString total = list->totalRecord->text();
            QString lost;
            ModalScript told({readMessage(lost)});
            list->searchButtonClick();
            EXPECT_EQ(lost, "無法連線, 請從新連線.");
            EXPECT_FALSE(scripted.isConnected());
            EXPECT_EQ(list->totalRecord->text(), total);
            EXPECT_FALSE(list->nextButton->isEnabled());
            list->setConnection(nullptr);
        }
    }
}

TEST_F(PartnerWindows, TheRemarkLimitCountsTheBig5BytesThatTravel) {
    struct Case {
        QString remark;
        bool accepted;
    };
    // 32767 Chinese characters and one letter are 65535 Big5 bytes (98302 in UTF-8).
    const Case cases[] = {{QString(32767, QChar(0x9673)) + "a", true}, {QString(32768, QChar(0x9673)), false}};
    for (const Case &c : cases) {
        TCustomerForm dialog(nullptr);
        dialog.category->addItem("零售");
        dialog.category->setCurrentIndex(0);
        dialog.remark->setPlainText(c.remark);
        QString message;
        ModalScript tooLong({readMessage(message)}, c.accepted ? 200 : 5000);
        dialog.saveActionExecute();
        EXPECT_EQ(message, c.accepted ? "" : "客戶資料太長.");
        EXPECT_EQ(dialog.result(), c.accepted ? mrOk : mrCancel);
    }
}

// A supplier saved through a relay that drops the request or the reply, with
// a supplier of the same name and code stored before: the save reconnects by
// itself, asks the server by its mark, says which (with the code the server
// names), and stores the supplier once.
TEST_F(PartnerWindows, ASupplierCutOffAtSaveIsStoredOnceAndNeverTakenForALookAlike) {
    Supplier lookAlike;
    lookAlike.id = "S1";
    lookAlike.name = "大昌";
    lookAlike.employee = server->adminOid();
    store(lookAlike);
    const std::pair<CuttingProxy::Cut, QString> cases[] = {
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 資料沒有儲存, 請再儲存."},
        {CuttingProxy::Cut::afterCommit, "連線中斷前資料已經儲存, 編號 S1, 不會再儲存一次."},
    };
    int suppliers = 1;
    for (const auto &[cut, afterReconnect] : cases) {
        SCOPED_TRACE(afterReconnect.toStdString());
        RelayedSession relayed(*server);
        TSupplierListForm list(nullptr);
        list.setConnection(&relayed.connection());
        QString lost, told, nameBack;
        ModalScript typed({setText("id", "S1"), setText("name", "大昌"),
                           run([&, cut = cut] { relayed.relay.cutNext(cut); }), ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        std::unique_ptr<ModalScript> again;
        if (cut == CuttingProxy::Cut::beforeServer)
            again = std::make_unique<ModalScript>(
                std::vector<ModalScript::Step>{readText("name", nameBack), ModalScript::pressKey(Qt::Key_F2)});
        list.insertActionExecute();

        ++suppliers;
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(told, afterReconnect);
        if (again) {
            EXPECT_EQ(nameBack, "大昌") << "the dialog came back with what was typed";
        }
        EXPECT_EQ(gridColumn(list, 2), QStringList(suppliers, "大昌")) << "stored once, the list refreshed";
    }
}

// The poll found the connection lost and the employee said no: the next
// save logs in again by itself and stores the record, once.
TEST_F(PartnerWindows, ASaveAfterTheConnectionWasLostReconnectsFirst) {
    RelayedSession relayed(*server);
    TSupplierListForm list(nullptr);
    list.setConnection(&relayed.connection());
    relayed.connection().closeSocket();

    ModalScript typed({setText("name", "大昌"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript noMessage({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list.insertActionExecute();
    EXPECT_FALSE(noMessage.ran());
    EXPECT_EQ(gridColumn(list, 2), QStringList{"大昌"});
}

// A customer of the category "門市" (of two), its list shown through a relay
// with its row selected.
class CustomerThroughRelay : public PartnerWindows {
protected:
    void SetUp() override {
        PartnerWindows::SetUp();
        CustomerCategory shops;
        shops.name = "門市";
        category = store(shops);
        CustomerCategory wholesale;
        wholesale.name = "批發";
        store(wholesale);
        Customer customer;
        customer.name = "大昌";
        customer.category = category;
        oid = store(customer);
        relayed = std::make_unique<RelayedSession>(*server);
        list = std::make_unique<TCustomerListForm>(nullptr);
        list->setConnection(&relayed->connection());
        list->FormShow();
        list->grid->selectGridRow(1);
    }
    void TearDown() override {
        list.reset();
        relayed.reset();
        PartnerWindows::TearDown();
    }

    std::int32_t category = 0;
    std::int32_t oid = 0;
    std::unique_ptr<RelayedSession> relayed;
    std::unique_ptr<TCustomerListForm> list;
};

// A customer changed through a relay that loses the reply after the server
// stored the change: read back, the change is found in, and the row shows it.
TEST_F(CustomerThroughRelay, ACustomerChangeWhoseReplyWasLostIsFoundStored) {
    QString lost, told;
    ModalScript typed({setText("person", "陳先生"),
                       run([&] { relayed->relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                       ModalScript::pressKey(Qt::Key_F2)});
    ModalScript lostMessage({readMessage(lost)});
    ModalScript toldMessage({readMessage(told)});
    ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list->updateActionExecute();
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(told, "連線中斷前資料已經儲存, 不會再儲存一次.");
    EXPECT_FALSE(noMore.ran()) << "the dialog is not shown again";
    EXPECT_EQ(stored<Customer>(oid).person, "陳先生");
    EXPECT_EQ(stored<Customer>(oid).version, 1);
}

// A customer change went in but its reply was lost, and the server could not
// be reached to find out; the dialog came back and the employee changed the
// person and the category again before saving. The first change is found
// stored and not sent again; the employee is told the later edits were not
// stored, and the row shows what the server holds.
TEST_F(CustomerThroughRelay, EditsMadeWhileAChangeIsInDoubtAreNeverShownAsStored) {
    QString lost, unsettled, told;
    ModalScript typed({setText("person", "陳先生"),
                       run([&] { relayed->relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                       ModalScript::pressKey(Qt::Key_F2)});
    // The login that would settle the change is cut too.
    ModalScript lostMessage({run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); }), readMessage(lost)});
    ModalScript unsettledMessage({readMessage(unsettled)});
    ModalScript edited({setText("person", "李先生"), chooseCategory(1), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript toldMessage({readMessage(told)});
    ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list->updateActionExecute();

    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(unsettled, "無法連線, 未能確定資料是否已儲存. 請稍後再按儲存.");
    EXPECT_TRUE(edited.ran());
    EXPECT_EQ(told, "連線中斷前資料已經儲存, 不會再儲存一次.\n之後的修改沒有儲存, 請以更改資料再輸入.");
    EXPECT_FALSE(noMore.ran()) << "the dialog is not shown again";
    EXPECT_EQ(stored<Customer>(oid).person, "陳先生");
    EXPECT_EQ(stored<Customer>(oid).category, category);
    EXPECT_EQ(stored<Customer>(oid).version, 1) << "changed once";
    EXPECT_EQ(gridColumn(*list, 1), QStringList{"門市"}) << "the row as stored";
    EXPECT_EQ(gridColumn(*list, 4), QStringList{"陳先生"});
}

// A new supplier whose reply was lost, and the login that would have
// settled it too; the dialog comes back and the employee closes it. It never
// says the supplier was not saved: with the server reachable the supplier is
// looked for at once; out of reach the employee is told it may have gone in,
// and it is looked for once connected. Either way the list shows it, once.
TEST_F(PartnerWindows, ASupplierDialogClosedWhileItsSaveIsInDoubtNeverSaysItWasNotSaved) {
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "out of reach");
        RelayedSession relayed(*server);
        TSupplierListForm list(nullptr);
        list.setConnection(&relayed.connection());
        const QString name = reachable ? "大昌" : "永利";
        QString told, later;
        {
            ModalScript typed({setText("name", name),
                               run([&] { relayed.relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                               ModalScript::pressKey(Qt::Key_F2)});
            ModalScript lostMessage({run([&] { relayed.relay.cutNext(CuttingProxy::Cut::beforeServer); }),
                                     ModalScript::pressKey(Qt::Key_Escape)});
            ModalScript unsettledMessage({ModalScript::pressKey(Qt::Key_Escape)});
            ModalScript closed({run([&] {
                                    if (!reachable) relayed.relay.cutNext(CuttingProxy::Cut::beforeServer);
                                }),
                                [](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); }});
            ModalScript answer({[&](QWidget *modal) { told = modal->findChild<QLabel *>()->text(); },
                                reachable ? ModalScript::pressKey(Qt::Key_Escape) : ModalScript::click("YesButton")});
            ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 300);
            list.insertActionExecute();
            EXPECT_FALSE(noMore.ran()) << "the dialog closed, nothing more asked";
        }

        const std::string code = stored<Supplier>(newestRow("Supplier")).id;
        const QString numbered = code.empty() ? QString() : ", 編號 " + QString::fromStdString(code);
        if (reachable) {
            EXPECT_EQ(told, "連線中斷前資料已經儲存" + numbered + ", 不會再儲存一次.");
        } else {
            EXPECT_EQ(told,
                      "無法連線, 未能確定資料是否已儲存, 資料可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?");
            ASSERT_TRUE(reconnectIfLost(relayed.connection()));
            ModalScript laterMessage({readMessage(later)});
            EXPECT_TRUE(settlePendingDoubts(relayed.connection(), &list));
            EXPECT_EQ(later, "連線已恢復: 之前未能確定的資料已經儲存" + numbered + ", 列表已更新, 不用再輸入.");
        }
        EXPECT_EQ(gridColumn(list, 2).count(name), 1) << "stored once, the list shows it";
    }
}

// A clerk who may add and delete suppliers closes a new supplier while its
// save is in doubt, out of reach; once connected the doubt is settled, as the
// main window's poll does, while the question to delete another supplier is
// open, and found stored: the list refreshes, moving the supplier asked
// about. 是 deletes that supplier only.
TEST_F(PartnerWindows, ADeleteAskedWhileADoubtKeptIsSettledDeletesTheSupplierAskedAbout) {
    Supplier asked;
    asked.id = "S2";
    asked.name = "永利";
    asked.employee = server->adminOid();
    store(asked);
    becomeSupplierClerk();
    RelayedSession relayed(*server, "CLERK", "PW");
    TSupplierListForm list(nullptr);
    list.setConnection(&relayed.connection());
    list.refreshList();
    {
        ModalScript typed({setText("id", "S1"), setText("name", "大昌"),
                           run([&] { relayed.relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                           ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({run([&] { relayed.relay.cutNext(CuttingProxy::Cut::beforeServer); }),
                                 ModalScript::pressKey(Qt::Key_Escape)});
        ModalScript unsettledMessage({ModalScript::pressKey(Qt::Key_Escape)});
        ModalScript closed({run([&] { relayed.relay.cutNext(CuttingProxy::Cut::beforeServer); }),
                            [](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); }});
        ModalScript leave({ModalScript::click("YesButton")});
        list.insertActionExecute();
        EXPECT_TRUE(leave.ran());
    }
    ASSERT_EQ(gridColumn(list, 1), QStringList{"S2"});

    ASSERT_TRUE(reconnectIfLost(relayed.connection()));
    list.grid->selectGridRow(1);
    QString question, later;
    ModalScript yes({[&](QWidget *modal) { question = modal->findChild<QLabel *>()->text(); },
                     run([&] { EXPECT_TRUE(settlePendingDoubts(relayed.connection(), &list)); }),
                     ModalScript::click("YesButton")});
    ModalScript laterMessage({readMessage(later)});
    list.deleteActionExecute();
    EXPECT_EQ(question, "刪除資料編號 'S2' 嗎?");
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的資料已經儲存, 編號 S1, 列表已更新, 不用再輸入.");
    EXPECT_EQ(gridColumn(list, 1), QStringList{"S1"});
}

// A clerk's new supplier whose reply was lost, and the login that would
// settle it too. Before the clerk saves again, another till (ADMIN) saves
// that very supplier unchanged. The next save asks the server by the mark:
// stored, changed since by ADMIN, said so, and nothing asked: one supplier
// of that name, the list showing it.
TEST_F(PartnerWindows, ASupplierInDoubtAnotherTillSavedIsToldStoredOnce) {
    becomeSupplierClerk();
    RelayedSession relayed(*server, "CLERK", "PW");
    TSupplierListForm list(nullptr);
    list.setConnection(&relayed.connection());
    const QString admin = QString::fromStdString(employeeName(*connection, server->adminOid()));
    QString told;
    ModalScript typed({setText("id", "S1"), setText("name", "大昌"),
                       run([&] { relayed.relay.cutNext(CuttingProxy::Cut::afterCommit); }),
                       ModalScript::pressKey(Qt::Key_F2)});
    ModalScript lostMessage({run([&] { relayed.relay.cutNext(CuttingProxy::Cut::beforeServer); }),
                             ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript unsettledMessage({run([&] {
                                      const std::int32_t oid = newestRow("Supplier");
                                      const Supplier supplier = stored<Supplier>(oid);
                                      EXPECT_EQ(updateMasterRecord(*connection, "Supplier", oid, supplier,
                                                                   {packSupplier, unpackSupplier}, "供應商資料"),
                                                Ok);
                                  }),
                                  ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript savedAgain({ModalScript::pressKey(Qt::Key_F2)});
    ModalScript answer({readMessage(told)});
    ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list.insertActionExecute();

    EXPECT_EQ(told, "連線中斷前資料已經儲存, 編號 S1, 之後已被 " + admin + " 更改. 不會再儲存一次.");
    EXPECT_FALSE(noMore.ran()) << "the dialog closed, nothing asked";
    EXPECT_EQ(gridColumn(list, 2).count("大昌"), 1) << "stored once, the list shows it";
}

// Esc or the close box on a dialog with typed changes asks first; an
// untouched dialog closes at once.
TEST_F(PartnerWindows, LeavingADialogWithTypedChangesAsksFirst) {
    TSupplierListForm list(nullptr);
    list.setConnection(connection.get());
    QString question;
    ModalScript typed({setText("name", "大昌"), ModalScript::pressKey(Qt::Key_Escape), ModalScript::closeWindow()});
    ModalScript asked({readMessage(question)});  // Esc: no, the dialog stays
    ModalScript askedAgain({ModalScript::click("YesButton")});
    list.insertActionExecute();
    EXPECT_EQ(question, "資料還未儲存, 離開嗎?");
    EXPECT_TRUE(askedAgain.ran());
    EXPECT_TRUE(gridColumn(list, 2).isEmpty()) << "nothing stored";

    ModalScript untouched({ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript noQuestion({ModalScript::click("YesButton")}, 300);
    list.insertActionExecute();
    EXPECT_TRUE(untouched.ran());
    EXPECT_FALSE(noQuestion.ran());
}

// A supplier opened while the connection is cut at each request of the
// reading in turn (the supplier, the employee who changed it last): the
// dialog never opens half filled, and the list says the connection is lost,
// once. With the connection whole it opens with the supplier.
TEST_F(PartnerWindows, ASupplierThatCannotBeReadWholeNeverOpens) {
    Supplier supplier;
    supplier.id = "S1";
    supplier.name = "大昌";
    supplier.employee = server->adminOid();
    store(supplier);
    RelayedSession relayed(*server);
    TSupplierListForm list(nullptr);
    list.setConnection(&relayed.connection());
    list.refreshList();
    QString name, employee;
    const int requests = openWithEachRequestCut(
        relayed, "供應商表格",
        [&](QWidget *modal) {
            name = modal->findChild<QLineEdit *>("name")->text();
            employee = modal->findChild<QLineEdit *>("employee")->text();
        },
        [&] {
            list.grid->selectGridRow(1);
            list.updateActionExecute();
        });
    EXPECT_EQ(requests, 2) << "the supplier and its employee";
    EXPECT_EQ(name, "大昌");
    EXPECT_FALSE(employee.isEmpty());
}

}  // namespace
