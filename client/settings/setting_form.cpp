/*
 * Builds the advanced settings dialog: seven large buttons in a four-column grid, each opening a
 * list or window over the connection the caller sets, plus help and close. Each button handler
 * that needs the connection returns at once while none is set. The list windows go through
 * showList, which connects, loads and shows them modally. After the product category list closes,
 * an open product list window has its categories reloaded. registerSettingWindow makes this dialog
 * the settings module's window.
 */
#include "client/settings/setting_form.h"

#include "client/documents/labels/label_settings_edit.h"
#include "client/reports/windows/report_windows.h"
#include "client/shell/branches/branch_list_form.h"
#include "client/shell/categories/category_lists.h"
#include "client/shell/employees/employee_list_form.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/modules/product_categories.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/help_pages.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Relative to the working folder; used both to enable the help action and to open the page.
constexpr const char *settingHelpPage = "client_help/setting.htm";

QString workingFolder() { return QString::fromStdString(clientState().workingFolder.string()); }

// Opens a list window as every window of this one is opened: it gets the
// connection, loads its rows and is shown modally.
void showList(ListWindow &list, WWWconnection *connection) {
    // The connection is set before refreshList, so the rows load over it.
    list.setConnection(connection);
    list.refreshList();
    list.exec();
}

}  // namespace

TSettingForm::TSettingForm(QWidget *owner) : QDialog(owner) {
    setObjectName("TSettingForm");
    setWindowTitle("進階設定");
    resize(800, 329);

    exitAction = makeDialogAction(this, "exitAction", "離開 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    connect(exitAction, &QAction::triggered, this, &QDialog::reject);
    connect(helpAction, &QAction::triggered, this, &TSettingForm::helpActionExecute);
    // Help is enabled only if the page exists when the dialog is built.
    helpAction->setEnabled(helpPageExists(workingFolder(), settingHelpPage));

    const auto makeButton = [this](const char *name, const QString &caption, void (TSettingForm::*click)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, click);
        return button;
    };
    branchButton = makeButton("branchButton", "倉庫管理", &TSettingForm::branchButtonClick);
    employeeButton = makeButton("employeeButton", "員工管理", &TSettingForm::employeeButtonClick);
    productCategoryButton = makeButton("productCategoryButton", "貨品類別", &TSettingForm::productCategoryButtonClick);
    customerCategoryButton =
        makeButton("customerCategoryButton", "客戶類別", &TSettingForm::customerCategoryButtonClick);
    stockButton = new QPushButton("庫存調整", this);
    stockButton->setObjectName("stockButton");
    barcodeButton = makeButton("barcodeButton", "條碼設定", &TSettingForm::barcodeButtonClick);
    reportButton = makeButton("reportButton", "報表", &TSettingForm::reportButtonClick);
    closeButton = makeActionButton(this, "closeButton", exitAction);
    XiButton1 = makeActionButton(this, "XiButton1", helpAction);
    // The stock adjustment list is not in this program yet.
    stockButton->setEnabled(false);

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    // Filled row by row, four per row: places 0–3 on row 0 and 4–6 on row 1. For example,
    // reportButton at place 6 lands on row 1, column 2.
    QPushButton *const order[] = {branchButton, employeeButton, productCategoryButton, customerCategoryButton,
                                  stockButton,  barcodeButton,  reportButton};
    int place = 0;
    for (QPushButton *button : order) {
        grid->addWidget(button, place / 4, place % 4);
        ++place;
    }
    // Help and close go on row 2, columns 2 and 3, below the last button row.
    grid->addWidget(XiButton1, 2, 2);
    grid->addWidget(closeButton, 2, 3);
    // Runs after every button is made, so each QPushButton child of the dialog at this point, help
    // and close included, gets the same height and font.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setMinimumHeight(72);
        QFont font = button->font();
        font.setPointSize(15);
        font.setBold(true);
        button->setFont(font);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addLayout(grid);
    column->addStretch();
    centreOnScreen(this, owner);
}

void TSettingForm::branchButtonClick() {
    if (!connection) return;
    // Closing, the branch list reads the client's branch list again.
    TBranchListForm list(this);
    showList(list, connection);
}

void TSettingForm::employeeButtonClick() {
    if (!connection) return;
    TEmployeeListForm list(this);
    showList(list, connection);
}

void TSettingForm::productCategoryButtonClick() {
    if (!connection) return;
    {
        TProductCategoryListForm list(this);
        showList(list, connection);
    }
    // The reload runs only when a product list window exists, and under runRequests, so a failure
    // there shows its message.
    if (ProductListWindow *products = clientState().productListForm)
        runRequests(this, [&] { reloadProductCategories(*connection, *products); });
}

void TSettingForm::customerCategoryButtonClick() {
    if (!connection) return;
    TCustomerCategoryListForm list(this);
    showList(list, connection);
}

void TSettingForm::barcodeButtonClick() {
    if (connection) editLabelSettings(this, *connection);
}

void TSettingForm::reportButtonClick() {
    if (connection) showCompanyReport(this, connection);
}

void TSettingForm::helpActionExecute() { openHelpPage(workingFolder(), settingHelpPage); }

void registerSettingWindow() {
    // Each call of the factory makes a new form over the owner it is given.
    registerModuleWindow(Module::settings, [](QWidget *owner) { return std::make_unique<TSettingForm>(owner); });
}
