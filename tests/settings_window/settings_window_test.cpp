// The settings window as the client program opens it (F8 in the main window,
// every window registered as main() registers them) against a real server:
// which buttons the rights enable, the windows the buttons open, and what is
// rebuilt after they close.
#include "client/app/module_registrations.h"
#include "client/documents/label_requests/label_requests.h"
#include "client/documents/labels/barcode_net_form.h"
#include "client/reports/windows/report_form.h"
#include "client/settings/setting_form.h"
#include "client/shell/lists/list_window.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/category_forms.h"
#include "server/app/logic/server_handlers.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/server_support/test_server.h"
#include "tests/support/script_steps.h"
#include "tests/support/test_application.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh client state and freshly registered module windows. The client
// folder points at a real server. A second logged-in connection, colleague, changes server data
// while the client's windows are open. TearDown clears the registry so the next SetUp registers
// into an empty one.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        // clientState is global; resetting it keeps the branch and category lists of one test out
        // of the next.
        clientState() = ClientState{};
        registerModuleWindows();
        folder.pointAt(server.address());
        // The colleague is a separate session, so its inserts reach the server apart from the
        // client under test.
        colleague = server.login();
    }
    void TearDown() override { clearModuleRegistry(); }

    // The main window, logged in as the employee.
    void logIn(TMainForm &form, const QString &id, const QString &password) {
        // The script is built before runLogin opens the login window and lives until the method
        // returns. It fills id and password and then presses F2 in that window.
        ModalScript login({setEdit("id", id), setEdit("password", password), ModalScript::pressKey(Qt::Key_F2)},
                          20000);
        runLogin(form);
        // A visible main form is how the test knows the login was accepted.
        ASSERT_TRUE(form.isVisible());
    }

    // F8, then the steps in the settings window.
    bool inSettings(TMainForm &form, std::vector<ModalScript::Step> steps) {
        // Presses F8 on the main form and runs the steps in the window that this opens.
        return driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F8); }, std::move(steps));
    }

    // A step of the settings window: the button's window, driven by `steps`.
    static ModalScript::Step throughButton(const QString &button, std::vector<ModalScript::Step> steps) {
        // Captures button and steps by value, because the step runs later, after throughButton has
        // returned.
        return [button, steps](QWidget *settings) {
            EXPECT_TRUE(driveNextWindow([&] { clickOn(settings, button); }, steps)) << button.toStdString();
        };
    }

    // A code table row stored by a colleague (Branch or ProductCategory).
    template <class Record>
    std::int32_t addCoded(const char *table, const std::string &id, const std::string &name,
                          void (*pack)(const Record &, WWWconnection &)) {
        // Only id and name are set; the other fields keep their defaults.
        Record record;
        record.id = id;
        record.name = name;
        // The table name goes ahead of the packed record, and the reply's first int32 is returned
        // as the new row's oid.
        putText(*colleague, table);
        pack(record, *colleague);
        // Throws instead of asserting, because gtest ASSERTs need a void function and this one
        // returns the oid.
        if (!sendRequest(*colleague, Insert) || !receivePacket(*colleague)) throw std::runtime_error("insert failed");
        return getInt32(*colleague);
    }

    // The server handlers let the server answer the table, report and label requests the windows
    // send.
    TestServer server{{registerServerHandlers}};
    ClientFolder folder;
    std::unique_ptr<WWWconnection> colleague;
};

std::vector<std::string> comboItems(const QComboBox &combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
    return items;
}

// Worked bits: 0x83 is bits 7, 1 and 0, so the employee button is enabled. 0x85 is bits 7, 2 and
// 0, so the product category button is enabled. Bit 0 in both enables the branch button.
TEST_F(SettingsWindowTest, PermissionBitsZeroToTwoEnableTheFirstThreeButtons) {
    // Bit 7 opens the window; bit 0 is also the right to log in at all.
    const struct {
        const char *id;
        std::int32_t permission;
        bool employees, productCategories;
    } cases[] = {{"BUYER", 0x83, true, false}, {"SELLER", 0x85, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        Employee employee;
        employee.id = c.id;
        employee.name = c.id;
        employee.permission = c.permission;
        // Each case stores its own employee, so every login uses new credentials.
        server.addEmployee(employee, "PW");
        TMainForm form(folder.options());
        logIn(form, c.id, "PW");
        std::map<std::string, bool> enabled;
        // Records each button's enabled state by object name while the settings window is open;
        // Escape then closes it.
        EXPECT_TRUE(inSettings(form, {[&](QWidget *settings) {
                                          EXPECT_EQ(settings->windowTitle(), "進階設定");
                                          for (QPushButton *button : settings->findChildren<QPushButton *>())
                                              enabled[button->objectName().toStdString()] = button->isEnabled();
                                      },
                                      ModalScript::pressKey(Qt::Key_Escape)}));
        EXPECT_TRUE(enabled["branchButton"]);
        EXPECT_EQ(enabled["employeeButton"], c.employees);
        EXPECT_EQ(enabled["productCategoryButton"], c.productCategories);
        for (const char *name : {"customerCategoryButton", "barcodeButton", "reportButton", "closeButton"})
            EXPECT_TRUE(enabled[name]) << name;
        EXPECT_FALSE(enabled["XiButton1"]) << "no help page in the folder";
        // The form is closed before the next case builds and logs in its own.
        form.close();
    }
}

TEST_F(SettingsWindowTest, ClosingTheBranchListRebuildsTheBranchList) {
    // Stored before login, so login loads it into clientState.
    const std::int32_t north = addCoded<Branch>("Branch", "N1", "北區倉", packBranch);
    TMainForm form(folder.options());
    logIn(form, "ADMIN", QString::fromStdString(server.adminPassword()));
    ASSERT_EQ(clientState().branchOids, std::vector<std::int32_t>{north});

    std::int32_t south = 0;
    QStringList listed;
    EXPECT_TRUE(inSettings(form, {throughButton("branchButton", {[&](QWidget *list) {
                                                                     // Row 0 is the title row, so data rows start at 1;
                                                                     // column 2 holds the name.
                                                                     for (int r = 1; r < static_cast<ListWindow *>(list)->grid->grid().rows(); ++r)
                                                                         listed << static_cast<ListWindow *>(list)->cellText(r, 2);
                                                                     // Added after the list has loaded, so the list shows
                                                                     // only the north branch, yet the rebuild on close
                                                                     // must include the south one.
                                                                     south = addCoded<Branch>("Branch", "S1", "南區倉", packBranch);
                                                                 },
                                                                 ModalScript::pressKey(Qt::Key_Escape)}),
                                  [&](QWidget *) {
                                      // Runs in the settings window after the branch list closed
                                      // but before settings closes, which proves the rebuild
                                      // happens when the list closes.
                                      EXPECT_EQ(clientState().branchOids, (std::vector<std::int32_t>{north, south}))
                                          << "rebuilt as the branch list closed";
                                  },
                                  ModalScript::pressKey(Qt::Key_Escape)}));
    EXPECT_EQ(listed, QStringList{"北區倉"}) << "the branch list loaded its rows";
    EXPECT_EQ(clientState().branchNames, (std::vector<std::string>{"北區倉", "南區倉"}));
    // The main form's branch combo is rebuilt too, in the same order as the names.
    EXPECT_EQ(comboItems(*form.branch), (std::vector<std::string>{"北區倉", "南區倉"}));
    form.close();
}

TEST_F(SettingsWindowTest, ClosingTheProductCategoryListRebuildsTheProductListsCategories) {
    const std::int32_t tea = addCoded<ProductCategory>("ProductCategory", "C1", "茶葉", packProductCategory);
    TMainForm form(folder.options());
    logIn(form, "ADMIN", QString::fromStdString(server.adminPassword()));
    auto *products = dynamic_cast<TProductListForm *>(clientState().productListForm);
    ASSERT_NE(products, nullptr);
    // Selects the first category, 1 being tea after the leading all-categories item, to check that
    // the rebuild resets the selection.
    products->category->setCurrentIndex(1);

    std::int32_t cups = 0;
    EXPECT_TRUE(inSettings(form, {throughButton("productCategoryButton",
                                                {[&](QWidget *) {
                                                     cups = addCoded<ProductCategory>("ProductCategory", "C2", "杯具",
                                                                                      packProductCategory);
                                                 },
                                                 ModalScript::pressKey(Qt::Key_Escape)}),
                                  ModalScript::pressKey(Qt::Key_Escape)}));
    EXPECT_EQ(comboItems(*products->category), (std::vector<std::string>{"所有", "茶葉", "杯具"}));
    // categoryOids has one oid per category item after the leading item, in combo order.
    EXPECT_EQ(products->categoryOids, (std::vector<std::int32_t>{tea, cups}));
    // After the rebuild, the selection is back on the leading item.
    EXPECT_EQ(products->category->currentIndex(), 0);
    form.close();
}

TEST_F(SettingsWindowTest, ListButtonsOpenTheirListsLoadedAndTheReportEmpty) {
    const struct {
        const char *button;
        const char *caption;
        int rows;  // grid rows below the title row
    } cases[] = {{"employeeButton", "員工資料列表", 1},
                 {"customerCategoryButton", "客戶類別列表", 0},
                 {"reportButton", "", 0}};
    TMainForm form(folder.options());
    logIn(form, "ADMIN", QString::fromStdString(server.adminPassword()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Starts at -1 so that a window that is neither a ListWindow nor a TReportForm fails the
        // row check.
        int rows = -1;
        QString caption;
        EXPECT_TRUE(inSettings(form, {throughButton(c.button, {[&](QWidget *window) {
                                                                   caption = window->windowTitle();
                                                                   if (auto *list = dynamic_cast<ListWindow *>(window))
                                                                       rows = list->grid->grid().rows() - 1;
                                                                   if (auto *report = dynamic_cast<TReportForm *>(window))
                                                                       rows = std::max(0, report->table().rowCount() - 1);
                                                               },
                                                               ModalScript::pressKey(Qt::Key_Escape)}),
                                      ModalScript::pressKey(Qt::Key_Escape)}));
        // An empty expected caption, the report's case, skips the caption check.
        if (*c.caption) {
            EXPECT_EQ(caption, c.caption);
        }
        EXPECT_EQ(rows, c.rows);
    }
    form.close();
}

TEST_F(SettingsWindowTest, LabelSettingsAreStoredWhenTheDesignerCloses) {
    TMainForm form(folder.options());
    logIn(form, "ADMIN", QString::fromStdString(server.adminPassword()));
    // Read through the colleague's connection, so the stored setup is checked apart from the
    // client.
    const BarcodeSetup before = *getBarcodeSetup(*colleague);
    // The designer's boxes set, then closed; a message box that follows is read.
    const auto editDesigner = [](const char *columns, const char *rows, QString &message) {
        // Captures message by reference; the returned step runs after editDesigner returns, and
        // message is read after that.
        return [=, &message](QWidget *settings) {
            std::unique_ptr<ModalScript> box;
            EXPECT_TRUE(driveNextWindow([&] { clickOn(settings, "barcodeButton"); },
                                        {[&](QWidget *window) {
                                             auto &designer = *static_cast<TBarcodeNetForm *>(window);
                                             designer.col->setText(columns);
                                             designer.row->setText(rows);
                                             // The message box script is built during the designer
                                             // step, so it is ready for a box that may appear when
                                             // Escape closes the designer. Without a box, message
                                             // stays as it was.
                                             box = std::make_unique<ModalScript>(
                                                 std::vector<ModalScript::Step>{readMessage(message)});
                                         },
                                         ModalScript::pressKey(Qt::Key_Escape)}));
        };
    };

    // No rows: said so, nothing sent.
    QString message;
    // Zero rows: the designer shows the message, and the stored setup is unchanged.
    EXPECT_TRUE(inSettings(form, {editDesigner("3", "0", message), ModalScript::pressKey(Qt::Key_Escape)}));
    EXPECT_EQ(message, "行列數量錯誤, 不能更改.");
    EXPECT_EQ(*getBarcodeSetup(*colleague), before);

    message.clear();
    EXPECT_TRUE(inSettings(form, {editDesigner("3", "7", message), ModalScript::pressKey(Qt::Key_Escape)}));
    // Valid counts give no message, and the setup is stored with a new version.
    EXPECT_EQ(message, "");
    const BarcodeSetup after = *getBarcodeSetup(*colleague);
    EXPECT_EQ(after.col, 3);
    EXPECT_EQ(after.row, 7);
    EXPECT_NE(after.version, before.version);
    form.close();
}

}  // namespace
