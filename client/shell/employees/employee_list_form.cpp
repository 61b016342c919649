/*
 * Lists employees with code, branch and name, filtered by a branch combo holding 所有 and then the
 * client's branch names in order, so item i above 0 maps to branchOids[i - 1]. Each show the
 * application causes refills the combo and refreshes; changing the combo refreshes again, and
 * putListFields sends the filter. Insert and update dialogs copy the combo's items and map their
 * choice back to an oid the same way; updating the logged-in employee also copies the saved rights
 * into the client state.
 */
#include "client/shell/employees/employee_list_form.h"

#include "client/shell/employees/employee_form.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/state/client_state.h"
#include "common/records/rights_held.h"
#include "common/wire/employee_forms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Table name, pack and unpack pair, and the record name used in messages, shared by the three
// flows below.
const MasterTable<Employee> employees{"Employee", {packEmployee, unpackEmployee}, "員工資料"};

}  // namespace

TEmployeeListForm::TEmployeeListForm(QWidget *owner)
    : FullListWindow(owner, "員工資料列表", "client_help/setting.htm", "Employee",
                     {{"ID", StringGridModel::keyColumnWidth}, {"編號", 100}, {"倉庫", 100}, {"名稱", 300}}) {
    setObjectName("TEmployeeListForm");
    branchFilter = new QWidget(actionPanel);
    auto *filter = new QHBoxLayout(branchFilter);
    filter->setContentsMargins(0, 0, 0, 0);
    branch = new QComboBox(branchFilter);
    branch->setObjectName("branch");
    branch->setMinimumWidth(120);
    // Stands until FormShow refills the combo with the branch names.
    branch->addItem("所有");
    filter->addWidget(new QLabel("分店:", branchFilter));
    filter->addWidget(branch);
    actionButtons->insertWidget(3, branchFilter);
    connect(branch, &QComboBox::currentIndexChanged, this, &TEmployeeListForm::branchChange);
}

void TEmployeeListForm::showEvent(QShowEvent *event) {
    FullListWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only a show the
    // application causes reloads the combo and the list, so a restore keeps the chosen branch.
    if (event->spontaneous()) return;
    // A picker (the staff messages' choice of a colleague) hides the action
    // panel, but its branch filter stays usable above the grid.
    if (pickerMode() && branchFilter->parentWidget() == actionPanel) {
        actionButtons->removeWidget(branchFilter);
        auto *row = new QHBoxLayout;
        row->addWidget(branchFilter);
        row->addStretch(1);
        body->insertLayout(0, row);
        branchFilter->show();
    }
    FormShow();
}

void TEmployeeListForm::FormShow() {
    {
        // Blocking signals keeps clear, addItem and setCurrentIndex from calling branchChange, so
        // the list refreshes once, at the end.
        const QSignalBlocker quiet(branch);
        branch->clear();
        branch->addItem("所有");
        for (const std::string &name : clientState().branchNames) branch->addItem(QString::fromStdString(name));
        // Every such show starts again with all branches.
        branch->setCurrentIndex(0);
    }
    refreshList();
}

void TEmployeeListForm::branchChange() { refreshList(); }

std::int32_t TEmployeeListForm::branchOfItem(int item) {
    const std::vector<std::int32_t> &oids = clientState().branchOids;
    // Example: branchOids {7, 9} maps item 2 to 9, item 0 to 0 and item 3, outside the list, to 0;
    // 0 means no branch.
    return item > 0 && item - 1 < int(oids.size()) ? oids[item - 1] : 0;
}

bool TEmployeeListForm::putListFields(ClientRequest &request) {
    const std::int32_t oid = branchOfItem(branch->currentIndex());
    // An empty text sends no condition and lists every branch; otherwise the text is like
    // "branch=9".
    request.putText(oid ? "branch=" + std::to_string(oid) : std::string(), "搜尋條件");
    return true;
}

// The rows end with an end mark (an empty text).
void TEmployeeListForm::readAfterRows(ServerReply &reply) { reply.getText(); }

void TEmployeeListForm::insertRecord() {
    TEmployeeForm dialog(this);
    // Copying all items, 所有 included, keeps the dialog's indexes in step with branchOfItem; a new
    // employee starts at index 0, branch 0.
    for (int item = 0; item < branch->count(); ++item) dialog.branch->addItem(branch->itemText(item));
    dialog.branch->setCurrentIndex(0);
    insertFlow<Employee, TEmployeeForm>(
        dialog, employees, [&dialog](Employee &employee) { employee.branch = branchOfItem(dialog.branch->currentIndex()); },
        "編號已存在.", [this] { refreshList(); });
}

void TEmployeeListForm::updateRecord(int row) {
    TEmployeeForm dialog(this);
    for (int item = 0; item < branch->count(); ++item) dialog.branch->addItem(branch->itemText(item));
    updateFlow<Employee, TEmployeeForm>(
        row, dialog, employees,
        [](TEmployeeForm &shown, const Employee &employee) {
            const std::vector<std::int32_t> &oids = clientState().branchOids;
            const auto found = std::find(oids.begin(), oids.end(), employee.branch);
            // Example: branchOids {7, 9} and branch 9 is found at 1, so item 2 is shown. Branch 0
            // or an oid no longer listed shows 所有, and saving then stores 0.
            shown.branch->setCurrentIndex(employee.branch == 0 || found == oids.end() ? 0 : int(found - oids.begin()) + 1);
        },
        [&dialog](Employee &employee) { employee.branch = branchOfItem(dialog.branch->currentIndex()); },
        {"版本錯誤, 這資料已被其他用戶更改了."},
        [this, &dialog](const Employee &employee, int row) {
            Employee &current = clientState().currentEmployee;
            // When the saved employee is the one logged in, the new rights words go into the
            // client state, so later rights checks in this client, such as the employee dialog's,
            // use them.
            if (employee.oid == current.oid) {
                current.permission = employee.permission;
                current.insertPermission = employee.insertPermission;
                current.updatePermission = employee.updatePermission;
                current.deletePermission = employee.deletePermission;
                current = withRightsInForce(current);
            }
            // The client state above is updated even when no grid row is changed.
            if (row <= 0) return;
            rows().setCell(row, 1, QString::fromStdString(employee.id));
            // The branch column takes the name chosen in the dialog rather than reading it back
            // from the record.
            rows().setCell(row, 2, dialog.branch->currentText());
            rows().setCell(row, 3, QString::fromStdString(employee.name));
        });
}

void TEmployeeListForm::deleteRecords(const std::vector<int> &selected) {
    deleteFlow(selected, employees.name,
               {[this](int row) { return "刪除資料編號 '" + cellText(row, 1) + "' 嗎?"; }, {},
                [this](int row) { return "無法刪除編號 '" + cellText(row, 1) + "'"; }});
}
