/*
 * Drives the product and customer category list windows through scripted dialogs against the
 * fixture's server. The cases are: inserting with a code the server assigns, blank and duplicate
 * names, a save that loses to another connection's change, updating with an upper-case code,
 * refusing to delete categories in use, and the picker mode of a list whose action panel is
 * hidden. Each ModalScript is set up before the call that opens its modal, in the order the modals
 * appear.
 */
#include "client/shell/categories/category_lists.h"
#include "client/shell/lists/record_requests.h"
#include "tests/client_lists/list_window_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using CategoryWindows = ListWindowTest;

// The rows of the grid below its title row, as "code|name".
QStringList shownRows(ListWindow &list) {
    QStringList texts;
    auto &model = list.grid->grid();
    // Column 1 holds the code and column 2 the name, and row 0 is the title row.
    for (int row = 1; row < model.rows(); ++row) texts << model.cell(row, 1) + "|" + model.cell(row, 2);
    return texts;
}

void selectRowNamed(ListWindow &list, const QString &name) {
    auto &model = list.grid->grid();
    for (int row = 1; row < model.rows(); ++row)
        if (model.cell(row, 2) == name) return list.grid->selectGridRow(row);
    FAIL() << "no row " << name.toStdString();
}

TEST_F(CategoryWindows, AnInsertedCategoryIsNumberedByTheServerAndListed) {
    TProductCategoryListForm list(nullptr);
    list.setConnection(connection.get());
    list.refreshList();
    EXPECT_EQ(list.grid->grid().rows(), 1) << "an empty table shows only the title row";

    QString codeDuringInsert = "untouched";
    bool codeEnabled = true;
    // The code box is read while the insert dialog is open: it must be empty and disabled, since
    // the server supplies the code.
    ModalScript dialog({setText("name", "飲品"), readText("id", codeDuringInsert),
                        [&](QWidget *modal) { codeEnabled = modal->findChild<QLineEdit *>("id")->isEnabled(); },
                        ModalScript::pressKey(Qt::Key_F2)});
    list.insertActionExecute();
    EXPECT_TRUE(dialog.ran());
    EXPECT_TRUE(codeDuringInsert.isEmpty());
    EXPECT_FALSE(codeEnabled);
    ASSERT_EQ(shownRows(list).size(), 1);
    EXPECT_TRUE(shownRows(list).front().endsWith("|飲品"));
    EXPECT_FALSE(list.grid->grid().cell(1, 1).isEmpty()) << "the server gave the code";
}

TEST_F(CategoryWindows, AnEmptyNameIsAskedForAndADuplicateNameShowsTheDialogAgain) {
    ProductCategory drinks;
    drinks.name = "飲品";
    drinks.id = "1";
    store(drinks);

    TProductCategoryListForm list(nullptr);
    list.setConnection(connection.get());
    list.refreshList();

    QPointer<QWidget> dialog;
    QString emptyNameMessage, refusal, nameAgain;
    // One dialog session: a name of blanks is refused with a message, then the duplicate name
    // reaches the server and is refused there. The remembered dialog is what ReopenScript waits
    // for, to read the name and leave unsaved.
    ModalScript first({remember(dialog), setText("name", "   "), ModalScript::pressKey(Qt::Key_F2),
                       setText("name", "飲品"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript blank({readMessage(emptyNameMessage)});
    ModalScript refused({readMessage(refusal)});
    ReopenScript again(dialog, {readText("name", nameAgain), leaveUnsaved()});
    list.insertActionExecute();

    EXPECT_EQ(emptyNameMessage, "請輸入名稱");
    EXPECT_EQ(refusal, "編號已存在.");
    EXPECT_TRUE(again.ran());
    EXPECT_EQ(nameAgain, "飲品") << "the dialog comes back with what was typed";
    // Only the row stored beforehand remains, so neither attempt stored anything.
    EXPECT_EQ(shownRows(list), QStringList{"1|飲品"});
}

TEST_F(CategoryWindows, AChangeSavedMeanwhileByAnotherConnectionWins) {
    CustomerCategory wholesale;
    wholesale.name = "批發";
    wholesale.id = "W";
    const std::int32_t oid = store(wholesale);
    auto other = server->login();

    TCustomerCategoryListForm list(nullptr);
    list.setConnection(connection.get());
    list.refreshList();
    selectRowNamed(list, "批發");

    QString message;
    // Runs while the update dialog is open: another login saves a change to the same record first,
    // so this dialog's save carries an older version.
    ModalScript dialog({run([&] {
                            // Saved by another employee while this dialog is open.
                            CustomerCategory changed = wholesale;
                            changed.oid = oid;
                            changed.name = "大客";
                            EXPECT_EQ(updateMasterRecord(*other, "CustomerCategory", oid, changed,
                                                         {packCustomerCategory, unpackCustomerCategory}, "類別"),
                                      Ok);
                        }),
                        setText("name", "零售"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript mismatch({readMessage(message)});
    list.updateActionExecute();

    EXPECT_EQ(message, "版本錯誤, 這資料已被其他用戶更改了.");
    // After the refusal the grid is not reloaded, so the row still shows the old texts while the
    // store holds the other connection's name.
    EXPECT_EQ(shownRows(list), QStringList{"W|批發"}) << "the row keeps its texts";
    EXPECT_EQ(stored<CustomerCategory>(oid).name, "大客");
}

TEST_F(CategoryWindows, AnUpdateChangesTheRowAndTheUpdateButtonIsHiddenOnlyForCustomers) {
    CustomerCategory retail;
    retail.name = "零售";
    retail.id = "R";
    const std::int32_t oid = store(retail);

    TCustomerCategoryListForm list(nullptr);
    list.setConnection(connection.get());
    list.refreshList();
    list.grid->selectGridRow(1);
    // The update button is hidden on the customer category list but not on the product one, so the
    // double-click is what opens the update dialog here.
    EXPECT_TRUE(list.updateButton->isHidden());
    EXPECT_FALSE(TProductCategoryListForm(nullptr).updateButton->isHidden());

    ModalScript dialog({setText("id", "r2"), setText("name", "零售店"), ModalScript::pressKey(Qt::Key_F2)});
    list.gridDblClick();
    EXPECT_TRUE(dialog.ran());
    // The code typed as "r2" is stored and shown upper case as "R2".
    EXPECT_EQ(shownRows(list), QStringList{"R2|零售店"}) << "the code box is upper case";
    EXPECT_EQ(stored<CustomerCategory>(oid).name, "零售店");
}

TEST_F(CategoryWindows, DeletingACategoryInUseIsRefused) {
    CustomerCategory wholesale;
    wholesale.name = "批發";
    wholesale.id = "W";
    Customer customer;
    customer.name = "陳記";
    customer.category = store(wholesale);
    store(customer);
    ProductCategory drinks;
    drinks.name = "飲品";
    drinks.id = "1";
    Product tea;
    tea.name = "茶";
    tea.barcode = "111";
    tea.category = store(drinks);
    store(tea);
    ProductCategory unused;
    unused.name = "雜貨";
    unused.id = "2";
    store(unused);

    TCustomerCategoryListForm customers(nullptr);
    customers.setConnection(connection.get());
    customers.refreshList();
    customers.grid->selectGridRow(1);
    QString question, refusal;
    // Reading the question closes it without yes, so nothing is deleted. The later scripts press
    // F4 to answer yes.
    ModalScript ask({readMessage(question)});
    customers.deleteActionExecute();
    EXPECT_EQ(question, "刪除資料 '批發' 嗎?");
    EXPECT_EQ(shownRows(customers), QStringList{"W|批發"}) << "answered no";

    ModalScript yes({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript refused({readMessage(refusal)});
    customers.deleteActionExecute();
    // The customer list's refusal names the category by its code, while the product list's refusal
    // below names it by its name.
    EXPECT_EQ(refusal, "無法刪除 'W") << "the customer list names the code, without a closing quote";

    TProductCategoryListForm products(nullptr);
    products.setConnection(connection.get());
    products.refreshList();
    selectRowNamed(products, "飲品");
    ModalScript yes2({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript refused2({readMessage(refusal)});
    products.deleteActionExecute();
    EXPECT_EQ(refusal, "無法刪除 '飲品");

    selectRowNamed(products, "雜貨");
    ModalScript yes3({ModalScript::pressKey(Qt::Key_F4)});
    // With no product in it, "雜貨" deletes without a refusal, leaving only "飲品".
    products.deleteActionExecute();
    EXPECT_EQ(shownRows(products), QStringList{"1|飲品"});
}

TEST_F(CategoryWindows, AListWithItsPanelHiddenIsAPickerBeforeItIsShown) {
    ProductCategory drinks;
    drinks.name = "飲品";
    drinks.id = "1";
    store(drinks);
    TProductCategoryListForm list(nullptr);
    list.setConnection(connection.get());
    // Hiding the panel before the list is shown is what puts it in picker mode.
    list.actionPanel->hide();
    list.refreshList();
    ASSERT_FALSE(list.isVisible());
    EXPECT_TRUE(list.pickerMode());

    // The script only fails the check below if some modal appears, and 300 bounds how long it
    // waits for one.
    ModalScript none({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list.insertActionExecute();
    list.updateActionExecute();
    list.deleteActionExecute();
    EXPECT_FALSE(none.ran()) << "nothing opens in picker mode";

    list.grid->selectGridRow(1);
    list.gridDblClick();
    // In picker mode a double-click ends the window with mrOk and the selected row's oid as the
    // grid's selected oid.
    EXPECT_EQ(list.result(), mrOk);
    EXPECT_EQ(list.rowOid(list.topSelectedRow()), list.grid->selectedOid());
}

}  // namespace
