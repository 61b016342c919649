// The main window against a real server: the login, what it loads and shows,
// and the module openers with their rights and branches.
#include "client/shell/branches/branch_list_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/net_address.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/category_forms.h"
#include "server/app/logic/server_handlers.h"
#include "server/session/company_name.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/client_shell/fake_windows.h"
#include "tests/client_support/cutting_proxy.h"
#include "tests/server_support/test_server.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Inserts a record through an administrator session of its own. The table name is sent first, then
// a Branch or a ProductCategory; any table name other than "Branch" is packed as a category. The
// int32 read from the reply is returned as the new record's oid, which the tests compare against
// the category and branch oids the client loads. It throws if the send or the reply fails.
std::int32_t addRecord(TestServer &server, const char *table, const std::string &id, const std::string &name) {
    auto admin = server.login();
    putText(*admin, table);
    if (std::string(table) == "Branch") {
        Branch branch;
        branch.id = id;
        branch.name = name;
        packBranch(branch, *admin);
    } else {
        ProductCategory category;
        category.id = id;
        category.name = name;
        packProductCategory(category, *admin);
    }
    if (!sendRequest(*admin, Insert) || !receivePacket(*admin)) throw std::runtime_error("insert failed");
    return getInt32(*admin);
}

// The login dialog of the next login loop logs in with this id and password.
ModalScript loginAs(const QString &id, const QString &password) {
    return ModalScript({setEdit("id", id), setEdit("password", password), ModalScript::pressKey(Qt::Key_F2)}, 20000);
}

// Each test gets a new server with the real handlers, a client folder pointed at it, and the list
// of fake module windows in the order they opened. The client state is reset because it is shared
// between tests. Fake windows are registered in SetUp and removed in TearDown, so one test's
// registry cannot open windows in the next.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        clientState() = ClientState{};
        registerFakeWindows(opened);
        folder.pointAt(server.address());
    }
    void TearDown() override { clearModuleRegistry(); }

    // The server is a member built before SetUp runs, which lets SetUp point the folder at its
    // address.
    TestServer server{{registerServerHandlers}};
    ClientFolder folder;
    std::vector<OpenedWindow> opened;
};

TEST_F(MainWindowTest, F2LogsInAsTheFirstAdministrator) {
    server.withDatabase([](zelboDatabase &db) { setCompanyName(db, "好運貿易有限公司"); });
    const std::int32_t category = addRecord(server, "ProductCategory", "C1", "文具");
    // The first start: no clientLogin.cfg, the server given on the command line.
    std::filesystem::remove(folder.file("clientLogin.cfg"));
    MainFormOptions options = folder.options();
    options.server = parseNetAddress(server.address());
    TMainForm form(options);
    EXPECT_EQ(form.windowTitle(), "Zelbo倉存管理系統 (客戶端 2016 V.11)");
    EXPECT_EQ(form.statusText(), "登入員工:");
    ModalScript login({ModalScript::pressKey(Qt::Key_F2)}, 20000);
    runLogin(form);
    ASSERT_TRUE(form.isVisible());

    const ClientState &state = clientState();
    EXPECT_EQ(state.currentEmployee.oid, server.adminOid());
    EXPECT_EQ(form.statusText(), QString("員工: %1   倉庫: 所有").arg(QString::fromStdString(state.employeeDisplayName)));
    EXPECT_EQ(form.regName->text(), "好運貿易有限公司");
    EXPECT_EQ(state.serverAddress, server.address());
    EXPECT_TRUE(form.Timer1->isActive());
    for (QAction *action : {form.poAction, form.soAction, form.shiftAction, form.productAction, form.customerAction,
                            form.supplierAction, form.settingAction, form.empMsgAction, form.reportAction})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // The test expects exit disabled while logged in. Help stays disabled because the folder has
    // no help page, and XiButton2 stays disabled because no password window is registered.
    EXPECT_FALSE(form.exitAction->isEnabled());
    EXPECT_FALSE(form.helpAction->isEnabled()) << "no help page in this folder";
    EXPECT_FALSE(form.XiButton2->isEnabled()) << "no password window registered";
    EXPECT_TRUE(form.reconnectButton->isEnabled());
    // After a successful login, the file is rewritten as IP, an empty domain line, then the port.
    EXPECT_EQ(folder.read("clientLogin.cfg"), "127.0.0.1\n\n" + std::to_string(server.port()) + "\n");

    // The product list is built during login. It must share the main window's connection, hold the
    // single category added above, start on branch 0 and have refreshed exactly once.
    FakeProductList *list = lastProductList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(state.productListForm, static_cast<ProductListWindow *>(list));
    EXPECT_EQ(list->connection, &form.connection());
    EXPECT_EQ(list->categoryOids, std::vector<std::int32_t>{category});
    EXPECT_EQ(list->categoryNames, std::vector<std::string>{"文具"});
    EXPECT_EQ(list->branchParameter(), 0);
    EXPECT_EQ(list->refreshes, 1);

    // Closing the form must take the server's login count from 1 to 0 and clear the product list
    // held in the client state.
    ASSERT_TRUE(server.waitForLogins(1));
    form.close();
    EXPECT_TRUE(server.waitForLogins(0)) << "closing logs out";
    EXPECT_EQ(clientState().productListForm, nullptr);
}

TEST_F(MainWindowTest, WrongPasswordShowsTheDialogAgainWithItsContents) {
    TMainForm form(folder.options());
    QString message, idAgain, passwordAgain;
    // The three scripts handle the next three modal windows in order: the login dialog with the
    // wrong password, the refusal message, and the login dialog shown again. Escape on the third
    // gives up, which closes the program.
    ModalScript first = loginAs("ADMIN", "WRONG");
    ModalScript refused({readText(message), ModalScript::pressKey(Qt::Key_Escape)}, 20000);
    ModalScript again({readEdit("id", idAgain), readEdit("password", passwordAgain), ModalScript::pressKey(Qt::Key_Escape)},
                      20000);
    runLogin(form);
    EXPECT_EQ(message, "密碼錯誤");
    EXPECT_EQ(idAgain, "ADMIN");
    EXPECT_EQ(passwordAgain, "WRONG");
    EXPECT_FALSE(form.isVisible()) << "giving up ends the program";
    EXPECT_FALSE(form.connection().isConnected());
}

TEST_F(MainWindowTest, ModulesOpenWithTheRightsAndTheHomeBranch) {
    // Two branches make the branch-gated modules open. The clerk's home branch is the second one,
    // which decides the preselected combo index below.
    const std::int32_t north = addRecord(server, "Branch", "N1", "北區倉");
    const std::int32_t south = addRecord(server, "Branch", "S1", "南區倉");
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "陳小明";
    clerk.branch = south;
    clerk.permission = 0xFF;
    clerk.insertPermission = 0b1;        // purchase orders only
    clerk.deletePermission = 0b100;      // transfers only
    clerk.updatePermission = 0b10;       // customers
    server.addEmployee(clerk, "PW");
    (void)north;

    TMainForm form(folder.options());
    ModalScript login = loginAs("CLERK", "PW");
    runLogin(form);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.statusText(), "員工: 陳小明   倉庫: 南區倉");

    // The six triggers fill opened[0] to opened[5] in this order. Purchase orders also show the
    // product list in picker mode, with its action panel hidden.
    form.poAction->trigger();
    EXPECT_FALSE(lastProductList()->actionPanel->isVisibleTo(lastProductList())) << "picker mode";
    form.soAction->trigger();
    form.shiftAction->trigger();
    form.customerAction->trigger();
    form.reportAction->trigger();
    form.settingAction->trigger();
    ASSERT_EQ(opened.size(), 6u);

    // Where the combo has 所有, it takes index 0, so the home branch 南區倉 (second branch) lands at 2.
    // The branch report has no 所有 entry, so the same branch is at index 1.
    const std::vector<std::string> withAll = {"所有", "北區倉", "南區倉"};
    const std::vector<std::string> names = {"北區倉", "南區倉"};
    EXPECT_EQ(opened[0].module, Module::purchaseOrders);
    EXPECT_EQ(opened[0].comboItems, withAll);
    EXPECT_EQ(opened[0].comboIndex, 2);
    EXPECT_TRUE(opened[0].enabled["insertAction"]);
    EXPECT_FALSE(opened[0].enabled["deleteAction"]);
    EXPECT_TRUE(opened[0].hasConnection);
    EXPECT_EQ(opened[1].module, Module::salesOrders);
    EXPECT_FALSE(opened[1].enabled["insertAction"]);
    EXPECT_EQ(opened[2].module, Module::transfers);
    EXPECT_FALSE(opened[2].enabled["insertAction"]);
    EXPECT_TRUE(opened[2].enabled["deleteAction"]);
    EXPECT_EQ(opened[3].module, Module::customers);
    EXPECT_TRUE(opened[3].enabled["updateAction"]);
    EXPECT_FALSE(opened[3].enabled["insertAction"]);
    EXPECT_EQ(opened[4].module, Module::branchReport);
    EXPECT_EQ(opened[4].comboItems, names);
    EXPECT_EQ(opened[4].comboIndex, 1);
    EXPECT_EQ(opened[5].module, Module::settings);
    EXPECT_TRUE(opened[5].enabled["branchButton"]);
    // Each window is expected to refresh only once its connection is set, so selecting the home
    // branch never refreshes without one.
    for (const OpenedWindow &window : opened)
        EXPECT_EQ(window.refreshesWithoutConnection, 0) << "selecting the home branch refreshes with the connection";

    // The product list leaves picker mode and the warehouse view it was left in.
    FakeProductList *list = lastProductList();
    // The list is left on a branch and closed on the next event-loop turn, so the exec started by
    // productAction returns. Opening it this way must clear picker mode, reset the branch to 0 and
    // add a second refresh to the one from login.
    list->setBranchParameter(north);
    QTimer::singleShot(0, list, [list] { list->reject(); });
    form.productAction->trigger();
    EXPECT_TRUE(list->actionPanel->isVisibleTo(list));
    EXPECT_EQ(list->branchParameter(), 0);
    EXPECT_EQ(list->refreshes, 2);
}

// All four stored rights words are set to zero, yet the test expects the administrator to get
// every module action and every control in the windows opened. The one branch added lets
// branch-gated modules open.
TEST_F(MainWindowTest, AdminWhoseStoredRightsWereCutStillGetsEveryAction) {
    addRecord(server, "Branch", "N1", "北區倉");
    server.withDatabase([&](zelboDatabase &db) {
        Employee admin = *loadRecord<Employee>(db, server.adminOid());
        admin.permission = admin.insertPermission = admin.updatePermission = admin.deletePermission = 0;
        updateRecord(db, admin);
    });
    TMainForm form(folder.options());
    ModalScript login = loginAs("ADMIN", QString::fromStdString(server.adminPassword()));
    runLogin(form);
    ASSERT_TRUE(form.isVisible());
    for (QAction *action : {form.poAction, form.soAction, form.shiftAction, form.productAction, form.customerAction,
                            form.supplierAction, form.settingAction})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    form.customerAction->trigger();
    form.settingAction->trigger();
    ASSERT_EQ(opened.size(), 2u);
    for (const char *control : {"insertAction", "updateAction", "deleteAction"})
        EXPECT_TRUE(opened[0].enabled[control]) << control;
    for (const char *control : {"branchButton", "employeeButton", "productCategoryButton"})
        EXPECT_TRUE(opened[1].enabled[control]) << control;
}

TEST_F(MainWindowTest, ModulesThatNeedBranchesSaySo) {
    TMainForm form(folder.options());
    ModalScript login = loginAs("ADMIN", QString::fromStdString(server.adminPassword()));
    runLogin(form);
    ASSERT_TRUE(form.isVisible());

    // The script catches the message the trigger opens and returns its text. If no modal opens,
    // the text stays empty and the comparison fails.
    const auto refusedWith = [&](QAction *action) {
        QString shown;
        ModalScript message({readText(shown), ModalScript::pressKey(Qt::Key_Escape)});
        action->trigger();
        return shown;
    };
    const QString needBranches = "請先進入 [進階設定] 設定倉庫.";
    EXPECT_EQ(refusedWith(form.poAction), needBranches);
    EXPECT_EQ(refusedWith(form.reportAction), needBranches);
    EXPECT_EQ(refusedWith(form.shiftAction), needBranches);
    form.soAction->trigger();
    ASSERT_EQ(opened.size(), 1u) << "the sales orders need no branch";
    EXPECT_EQ(opened[0].comboItems, std::vector<std::string>{"所有"});

    // One branch (as the settings window reloads them): enough for purchase
    // orders, not for transfers.
    addRecord(server, "Branch", "N1", "北區倉");
    // The main window keeps the branch list loaded at login. Without this reload, the new branch
    // would not count and purchase orders would still be refused.
    reloadBranches(form.connection(), clientState());
    EXPECT_EQ(refusedWith(form.shiftAction), needBranches);
    form.poAction->trigger();
    ASSERT_EQ(opened.size(), 2u);
    // The administrator has no home branch, so the combo stays on 所有.
    EXPECT_EQ(opened[1].comboIndex, 0) << "no home branch: 所有";
}

TEST_F(MainWindowTest, ABranchReloadLostKeepsTheBranchesAndTheReconnectReadsThemAgain) {
    addRecord(server, "Branch", "N1", "北區倉");
    addRecord(server, "Branch", "S1", "南區倉");
    // The proxy relays between client and server. cutNext breaks the next request before it
    // reaches the server, which is how the branch reload is lost.
    CuttingProxy relay(server.port());
    folder.pointAt(relay.address());
    TMainForm form(folder.options());
    ModalScript login = loginAs("ADMIN", QString::fromStdString(server.adminPassword()));
    runLogin(form);
    ASSERT_TRUE(form.isVisible());
    const std::vector<std::string> both{"北區倉", "南區倉"};
    ASSERT_EQ(clientState().branchNames, both);

    // The branch window (倉庫管理) closes while the connection is down; a
    // branch was added meanwhile from another computer.
    addRecord(server, "Branch", "E1", "東區倉");
    relay.cutNext(CuttingProxy::Cut::beforeServer);
    QString lost;
    {
        // The branch window is destroyed at the end of this scope, before the reconnect runs. Its
        // reject triggers the reload that fails.
        TBranchListForm branches(&form);
        branches.setConnection(&form.connection());
        ModalScript message({readText(lost), ModalScript::pressKey(Qt::Key_Escape)});
        branches.reject();
    }
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(clientState().branchNames, both) << "a failed reload keeps the list it had";

    QString reconnected;
    ModalScript done({readText(reconnected), ModalScript::pressKey(Qt::Key_Escape)});
    form.reconnectButtonClick();
    EXPECT_EQ(reconnected, "己成功連線");
    // The reconnect reloads the branches, picking up the third one added while the connection was
    // down, and the main window's branch control now holds three entries.
    EXPECT_EQ(clientState().branchNames, (std::vector<std::string>{"北區倉", "南區倉", "東區倉"}));
    EXPECT_EQ(form.branch->count(), 3);
    form.shiftAction->trigger();
    form.reportAction->trigger();
    EXPECT_EQ(opened.size(), 2u) << "transfers and reports open: the branches are known";
}

TEST_F(MainWindowTest, UnregisteredModulesStayDisabled) {
    // Clearing the registry removes the fake windows SetUp registered. No module can open, so
    // every action in ActionList1 must stay disabled and no product list is built. The login
    // itself still works.
    clearModuleRegistry();
    TMainForm form(folder.options());
    ModalScript login = loginAs("ADMIN", QString::fromStdString(server.adminPassword()));
    runLogin(form);
    ASSERT_TRUE(form.isVisible());
    for (QAction *action : form.ActionList1->actions()) EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(clientState().productListForm, nullptr);
    EXPECT_EQ(form.statusText().left(3), "員工:");
}

}  // namespace
