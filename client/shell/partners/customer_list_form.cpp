/*
 * Lists customers a page at a time, filtered by a category combo and by code and name edits, and
 * opens the customer dialog to add, change or delete them. Each show the program asks for reloads
 * the customer categories from the server into the combo and into categoryOids, whose entry k
 * matches combo item k+1, and then refreshes the list. The dialog's combo gets the same names
 * without the leading all-categories item, so dialog index k maps straight to categoryOids[k]. The
 * insert and update flows turn that index into an oid before sending, and turn the oid back into
 * an index when a record is shown.
 */
#include "client/shell/partners/customer_list_form.h"

#include "common/widgets/dialog_layout.h"
#include "client/shell/listlogic/search_condition.h"
#include "client/shell/partners/customer_form.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/wire/partner_forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {

// The table name, the pack and unpack pair for a Customer, and its caption, shared by the insert,
// update and delete flows.
const MasterTable<Customer> customers{"Customer", {packCustomer, unpackCustomer}, "客戶資料"};

}  // namespace

// Column 0 holds the key; columns 1 to 5 (category, code, name, contact, e-mail) are the ones
// updateRecord writes back after a change.
TCustomerListForm::TCustomerListForm(QWidget *owner)
    : PagedListWindow(owner, "客戶列表", "client_help/customer.htm", "Customer",
                      {{"ID", StringGridModel::keyColumnWidth},
                       {"類別", 100},
                       {"編號", 100},
                       {"名稱", 400},
                       {"聯絡人", 100},
                       {"電郵", 200}},
                      {"前頁", "後頁"}) {
    setObjectName("TCustomerListForm");
    maximiseOnScreen(this);
    category = new QComboBox(searchPanel);
    category->setObjectName("category");
    category->addItem("所有");
    category->setMinimumWidth(120);
    addSearchField("類別:", category);
    // Any change of the current item runs a search at once, whether the user made it or
    // setCurrentIndex did; that is why FormShow blocks the combo's signals while it rebuilds it.
    connect(category, &QComboBox::currentIndexChanged, this, [this] { searchButtonClick(); });
    id = addSearchEdit("id", "客戶編號:", true);
    name = addSearchEdit("name", "客戶名稱:", false);
    onEnter(id, [this] { searchKeyPress(); });
    onEnter(name, [this] { searchKeyPress(); });
}

void TCustomerListForm::showEvent(QShowEvent *event) {
    PagedListWindow::showEvent(event);
    // Only a show the program asks for reloads the categories; a spontaneous one, from the window
    // system, leaves the combo and the list as they are.
    if (!event->spontaneous()) FormShow();
}

void TCustomerListForm::FormShow() {
    std::vector<CodeRow> rows;
    // When the request fails, the combo and categoryOids keep what they had and the list is not
    // refreshed.
    if (!requests([&] { rows = listCodeRows(*connection, "CustomerCategory"); })) return;
    {
        // Without the blocker, clearing and refilling the combo would fire several searches
        // against a half-built combo; refreshList runs once after the block instead.
        const QSignalBlocker quiet(category);
        category->clear();
        category->addItem("所有");
        // categoryOids is rebuilt in step with the combo: with rows A and B, the items are [所有, A,
        // B] and categoryOids is [oidA, oidB].
        categoryOids.clear();
        for (const CodeRow &row : rows) {
            categoryOids.push_back(row.oid);
            category->addItem(QString::fromStdString(row.name));
        }
        category->setCurrentIndex(0);
    }
    refreshList();
}

void TCustomerListForm::searchKeyPress() { searchButtonClick(); }

bool TCustomerListForm::putListFields(ClientRequest &request) {
    SearchCondition condition;
    // Index 0 is the all-categories item and adds no condition; any other index filters by the
    // category's name, not by its oid.
    if (category->currentIndex() > 0) condition.addEquals("category.name", category->currentText().toStdString());
    if (const QString code = id->text().trimmed(); !code.isEmpty()) condition.addContains("id", code.toStdString());
    if (const QString text = name->text().trimmed(); !text.isEmpty()) condition.addContains("name", text.toStdString());
    request.putText(condition.text(), "搜尋條件");
    return true;
}

void TCustomerListForm::copyCategories(TCustomerForm &dialog) const {
    // Starting at item 1 skips the all-categories entry, so dialog index k is list index k+1 and
    // categoryOids[k].
    for (int item = 1; item < category->count(); ++item) dialog.category->addItem(category->itemText(item));
    dialog.category->setCurrentIndex(-1);
}

void TCustomerListForm::insertRecord() {
    // A count of 1 or less means only the all-categories item exists, so there is no category to
    // give a new customer.
    if (category->count() <= 1) {
        messageBox("請先按 [進階設定] 鈕設定客戶類別.", this);
        return;
    }
    TCustomerForm dialog(this);
    copyCategories(dialog);
    // Preselects the category the list is filtered by; for example, list index 2 becomes dialog
    // index 1.
    if (category->currentIndex() > 0) dialog.category->setCurrentIndex(category->currentIndex() - 1);
    insertFlow<Customer, TCustomerForm>(
        dialog, customers,
        [this](Customer &customer) {
            // The dialog hands back the combo index in category; this swaps it for the oid, then
            // stamps the logged-in employee and the current time before the record is sent.
            customer.category = categoryOids.at(customer.category);
            customer.employee = clientState().currentEmployee.oid;
            customer.lastUpdate = currentDateTime();
        },
        "無法加入.", [this] { refreshList(); });
}

void TCustomerListForm::updateRecord(int row) {
    TCustomerForm dialog(this);
    copyCategories(dialog);
    updateFlow<Customer, TCustomerForm>(
        row, dialog, customers,
        [this](TCustomerForm &shown, const Customer &customer) {
            // Maps the stored oid back to a dialog index; an oid that is no longer in categoryOids
            // leaves the combo with nothing chosen.
            const auto found = std::find(categoryOids.begin(), categoryOids.end(), customer.category);
            shown.category->setCurrentIndex(found == categoryOids.end() ? -1 : int(found - categoryOids.begin()));
        },
        [this](Customer &customer) {
            customer.category = categoryOids.at(customer.category);
            customer.employee = clientState().currentEmployee.oid;
            customer.lastUpdate = currentDateTime();
        },
        {"這記錄已有其他使用者更改了, 不能更改."},
        [this, &dialog](const Customer &customer, int row) {
            // Rows at 0 or below get no update. For other rows the edited values go straight into
            // the grid, and the category is taken as the dialog combo's text instead of being
            // fetched again.
            if (row <= 0) return;
            rows().setCell(row, 1, dialog.category->currentText());
            rows().setCell(row, 2, QString::fromStdString(customer.id));
            rows().setCell(row, 3, QString::fromStdString(customer.name));
            rows().setCell(row, 4, QString::fromStdString(customer.person));
            rows().setCell(row, 5, QString::fromStdString(customer.email));
        });
}

void TCustomerListForm::deleteRecords(const std::vector<int> &selected) {
    // The confirmation for one row and the failure message both name the customer by column 3, its
    // name.
    deleteFlow(selected, customers.name,
               {[this](int row) { return "刪除客戶 '" + cellText(row, 3) + "' 嗎?"; },
                [](int count) { return QString("刪除 %1 個客戶嗎?").arg(count); },
                [this](int row) { return "無法刪除 '" + cellText(row, 3); }});
}
