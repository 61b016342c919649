/*
 * Lists branches in an ID, code and name grid and runs insert, update and delete through the
 * shared list flows with the Branch wire form; each successful insert or update refreshes the
 * whole list. F10 prints the rows under the company name. On close the client's branch names and
 * oids are read again over the lent connection before the window finishes closing.
 */
#include "client/shell/branches/branch_list_form.h"

#include "client/shell/branches/branch_form.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/wire/category_forms.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Table name, pack and unpack pair, and the record name used in messages, shared by all three
// flows below.
const MasterTable<Branch> branches{"Branch", {packBranch, unpackBranch}, "倉庫資料"};

}  // namespace

TBranchListForm::TBranchListForm(QWidget *owner)
    : FullListWindow(owner, "倉庫列表", "client_help/setting.htm", "Branch",
                     {{"ID", StringGridModel::keyColumnWidth}, {"編號", 100}, {"名稱", 300}}) {
    setObjectName("TBranchListForm");
    updateButton->hide();
    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    printAction->setToolTip("列印資料");
    connect(printAction, &QAction::triggered, this, &TBranchListForm::printActionExecute);
    printButton = makeActionButton(actionPanel, "printButton", printAction);
    printButton->setMinimumSize(100, 36);
    printButton->setAutoDefault(false);
    actionButtons->insertWidget(3, printButton);
}

void TBranchListForm::insertRecord() {
    TBranchForm dialog(this);
    insertFlow<Branch, TBranchForm>(dialog, branches, {}, "編號已存在.", [this] { refreshList(); });
}

void TBranchListForm::updateRecord(int row) {
    TBranchForm dialog(this);
    updateFlow<Branch, TBranchForm>(row, dialog, branches, {}, {}, {"版本錯誤, 這資料已被其他用戶更改了."},
                                    [this](const Branch &, int) { refreshList(); });
}

void TBranchListForm::deleteRecords(const std::vector<int> &selected) {
    deleteFlow(selected, branches.name,
               {[this](int row) { return "刪除資料 '" + cellText(row, 2) + "' 嗎?"; }, {},
                [this](int row) { return "無法刪除 '" + cellText(row, 2); }});
}

void TBranchListForm::printActionExecute() {
    printRows(QString::fromStdString(clientState().companyName), windowTitle(), 2);
}

void TBranchListForm::done(int result) {
    // Without a lent connection nothing is reloaded; the reload runs before FullListWindow::done,
    // while this window is still open.
    if (connection) requests([this] { reloadBranches(*connection, clientState()); });
    FullListWindow::done(result);
}
