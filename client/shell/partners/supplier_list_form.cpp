/*
 * Lists suppliers page by page, filtered by code and name, and adds, changes or deletes them
 * through the supplier dialog. Each show the program asks for refreshes the list. Before a record
 * is sent, the insert and update flows pass it through stamp.
 */
#include "client/shell/partners/supplier_list_form.h"

#include "common/widgets/dialog_layout.h"
#include "client/shell/listlogic/search_condition.h"
#include "client/shell/partners/supplier_form.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/state/client_state.h"
#include "common/wire/partner_forms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

const MasterTable<Supplier> suppliers{"Supplier", {packSupplier, unpackSupplier}, "供應商資料"};

// Overwrites the employee and the date the dialog put in the record, so the server gets the
// current time, not the dialog's midnight date.
void stamp(Supplier &supplier) {
    supplier.employee = clientState().currentEmployee.oid;
    supplier.lastUpdate = currentDateTime();
}

}  // namespace

TSupplierListForm::TSupplierListForm(QWidget *owner)
    : PagedListWindow(owner, "供應商列表", "client_help/supplier.htm", "Supplier",
                      {{"ID", StringGridModel::keyColumnWidth},
                       {"編號", 100},
                       {"名稱", 400},
                       {"聯絡人", 100},
                       {"電郵", 200}},
                      {"前頁", "後頁"}) {
    setObjectName("TSupplierListForm");
    maximiseOnScreen(this);
    id = addSearchEdit("id", "編號:", true);
    name = addSearchEdit("name", "名稱:", false);
    onEnter(id, [this] { searchKeyPress(); });
    onEnter(name, [this] { searchKeyPress(); });
}

void TSupplierListForm::showEvent(QShowEvent *event) {
    PagedListWindow::showEvent(event);
    if (!event->spontaneous()) refreshList();
}

void TSupplierListForm::searchKeyPress() { searchButtonClick(); }

bool TSupplierListForm::putListFields(ClientRequest &request) {
    SearchCondition condition;
    // Each edit that is not empty after trimming adds a contains-condition; with both empty, no
    // condition is added.
    if (const QString code = id->text().trimmed(); !code.isEmpty()) condition.addContains("id", code.toStdString());
    if (const QString text = name->text().trimmed(); !text.isEmpty()) condition.addContains("name", text.toStdString());
    request.putText(condition.text(), "搜尋條件");
    return true;
}

void TSupplierListForm::insertRecord() {
    TSupplierForm dialog(this);
    // A new supplier has no oid yet, so the report button is hidden.
    dialog.supplierReport->hide();
    // After an insert, the list goes back to its first page instead of refreshing the current one.
    insertFlow<Supplier, TSupplierForm>(dialog, suppliers, stamp, "無法加入.", [this] {
        loadPage(0);
    });
}

void TSupplierListForm::updateRecord(int row) {
    TSupplierForm dialog(this);
    updateFlow<Supplier, TSupplierForm>(
        row, dialog, suppliers, {}, stamp, {"這記錄已有其他使用者更改了, 不能更改."},
        [this](const Supplier &supplier, int row) {
            // Rows at 0 or below get no update; columns 1 to 4 follow the constructor's order of
            // code, name, contact and e-mail.
            if (row <= 0) return;
            rows().setCell(row, 1, QString::fromStdString(supplier.id));
            rows().setCell(row, 2, QString::fromStdString(supplier.name));
            rows().setCell(row, 3, QString::fromStdString(supplier.person));
            rows().setCell(row, 4, QString::fromStdString(supplier.email));
        });
}

void TSupplierListForm::deleteRecords(const std::vector<int> &selected) {
    deleteFlow(selected, suppliers.name,
               {[this](int row) { return "刪除資料編號 '" + cellText(row, 1) + "' 嗎?"; },
                [](int count) { return QString("刪除 %1 個資料嗎?").arg(count); },
                [this](int row) { return "無法刪除編號 '" + cellText(row, 1) + "'"; }});
}
