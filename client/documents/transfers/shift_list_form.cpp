/*
 * Lists transfers and drives the transfer window that enters, shows or cancels one. insertRecord
 * runs the form in a loop: each OK builds a Shift from the form, and storeTransfer sends it
 * through a DocumentSaving. The saving reports either a step to try again, a transfer found
 * already stored after a lost reply, or a reply to read. A stored or found transfer gets its list
 * row and the form once more, read-only. updateRecord reads a saved header and lines before
 * showing them, and deleteRecords cancels a row.
 */
#include "client/documents/transfers/shift_list_form.h"

#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/saving/document_saving.h"
#include "client/documents/saving/read_back.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/documents/transfers/shift_form.h"
#include "client/shell/listlogic/date_range.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/lists/search_labels.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"
#include "common/widgets/small_screen.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

namespace ShiftColumn {
// Indexes into shiftColumns, counted from 0 at the ID column.
constexpr int number = 2;
constexpr int to = 4;
constexpr int cancelled = 5;
}  // namespace ShiftColumn

const std::vector<GridColumn> shiftColumns{{"ID", 1},      {"日期", 80}, {"調貨編號", 70}, {"由倉庫", 100},
                                           {"至倉庫", 100}, {"注銷", 50}, {"數量", 100}};

// The transfer the window holds, as a save sends it.
Shift windowTransfer(const TShiftForm &form) {
    Shift transfer;
    form.getRecord(transfer);
    // The employee is the one signed in, not the form's text, and the transfer is always sent
    // uncancelled.
    transfer.employee = clientState().currentEmployee.oid;
    transfer.from = selectedDocumentBranch(*form.from);
    transfer.to = selectedDocumentBranch(*form.to);
    transfer.cancel = false;
    transfer.items = form.transferItems();
    return transfer;
}

}  // namespace

TShiftListForm::TShiftListForm(QWidget *owner)
    : DocumentListWindow(owner, "調貨列表", "client_help/shift.htm", "Shift", "調貨編號", shiftColumns) {
    branchFields = {"from", "to"};
    printLastLeftColumn = ShiftColumn::cancelled;
    rows().setLastLeftColumn(ShiftColumn::to);
    updateAction->setToolTip("檢視資料");
    deleteAction->setToolTip("注消資料");

    // The list opens on the last 3 days up to now.
    const DateRange range = lastDays(currentDateTime(), 3);
    fromDate->setDate(QDateTime::fromSecsSinceEpoch(range.from).date());
    toDate->setDate(QDateTime::fromSecsSinceEpoch(range.to).date());
    relabelSearchField(searchPanel, fromDate, "調貨日期由");
    relabelSearchField(searchPanel, id, "調貨編號 (輸入最後數字)");
    // The number without its branch prefix.
    id->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), id));
    maximise(this);
}

void TShiftListForm::pickFromBranch(std::int32_t branchOid) {
    ProductListWindow *products = clientState().productListForm;
    // With no product list open, or one already on this branch, nothing is refreshed.
    if (!products || products->branchParameter() == branchOid) return;
    products->setBranchParameter(branchOid);
    requests([&] { products->refresh(); });
}

void TShiftListForm::prepareNewTransfer(TShiftForm &form) {
    // Both boxes get the same branch list; the receiving box is then cleared to index -1 and left
    // enabled for the user to choose.
    const std::int32_t sending = fillNewDocumentBranch(form.from, *branch);
    fillNewDocumentBranch(form.to, *branch);
    form.to->setEnabled(true);
    form.to->setCurrentIndex(-1);
    pickFromBranch(sending);
}

void TShiftListForm::insertRecord() {
    TShiftForm form(this);
    form.employee->setText(QString::fromStdString(clientState().employeeDisplayName));
    form.connection = connection;
    prepareNewTransfer(form);
    // A transfer cannot be changed: edits that missed a stored one go in a
    // new transfer.
    DocumentSaving saving(this, *connection, "之後的修改沒有儲存, 如有差額, 請以新調貨單輸入.");
    // beforeLeaving gets the saving's close guard, so closing the form goes through the saving
    // first.
    form.beforeLeaving = saving.closeGuard(refreshWhileOpen());
    // Each OK tries to store; false reopens the form with its contents, and true ends the loop.
    while (form.exec() == mrOk)
        if (storeTransfer(form, saving)) return;
    // Reached when the form closes without storing: a transfer the saving found stored by then is
    // brought into the list.
    if (saving.foundWhenClosed()) refreshShowing(saving.found().oid);
}

bool TShiftListForm::storeTransfer(TShiftForm &form, DocumentSaving &saving) {
    const Shift transfer = windowTransfer(form);
    InsertedTransfer inserted;
    // The second lambda tells the saving whether the form still holds what was sent, by comparing
    // a fresh windowTransfer with the copy taken before sending.
    const SaveStep step = saving.save([&] { inserted = insertTransfer(*connection, transfer); },
                                      [&form, transfer] { return windowTransfer(form) == transfer; });
    if (step == SaveStep::again) return false;
    if (step == SaveStep::foundStored) {
        showFoundTransfer(form, saving.found().oid, QString::fromStdString(saving.found().number));
        return true;
    }
    // A negative status means refused; its text is the reason, and the form reopens for another
    // try.
    if (!inserted.stored()) {
        messageBox(inserted.text, this);
        return false;
    }
    // The row is built from the form and the reply without rereading: oid, date, number, the two
    // branch names, not cancelled, and the total quantity.
    showStoredRow({QString::number(inserted.status), shortDateText(transfer.transDate), inserted.text,
                   form.from->currentText(), form.to->currentText(), "否", form.totalQuantity->text()});
    form.id->setText(inserted.text);
    form.saveButton->hide();
    // The form comes back read-only with its number; its result is not checked, since nothing more
    // is saved.
    form.exec();
    return true;
}

void TShiftListForm::showFoundTransfer(TShiftForm &form, std::int32_t oid, const QString &number) {
    refreshShowing(oid);
    // If the read-back fails, the form is not shown again, though the list row was already
    // refreshed.
    if (!readBackDocument<Shift>(
            this, [&] { return getTransfer(*connection, oid); },
            [&](const Shift &stored) {
                form.showRecord(stored);
                showDocumentBranch(form.from, *branch, stored.from);
                showDocumentBranch(form.to, *branch, stored.to);
                form.loadItems(oid);
                if (stored.cancel) form.showCancelled();
            }))
        return;
    form.id->setText(number);
    form.saveButton->hide();
    form.exec();
}

void TShiftListForm::updateRecord(int row) {
    TShiftForm form(this);
    form.saveButton->hide();
    form.connection = connection;
    const std::int32_t oid = rowOid(row);
    std::optional<Shift> transfer;
    // Header and lines are read together; a missing header makes readWhole fail with the given
    // message, and the form is not shown.
    if (!readWhole(
            [&] {
                transfer = getTransfer(*connection, oid);
                if (!transfer) return false;
                form.showRecord(*transfer);
                form.loadItems(oid);
                return true;
            },
            "無法更改."))
        return;
    showDocumentBranch(form.from, *branch, transfer->from);
    showDocumentBranch(form.to, *branch, transfer->to);
    // The number is shown as the list row has it.
    form.id->setText(cellText(row, ShiftColumn::number));
    if (transfer->cancel) form.showCancelled();
    form.exec();
}

void TShiftListForm::deleteRecords(const std::vector<int> &selected) {
    // Only the first selected row is cancelled, however many are selected.
    const int row = selected.front();
    const QString number = cellText(row, ShiftColumn::number);
    cancelRow(row, ShiftColumn::cancelled, "注消調貨編號 '" + number + "'?", "無法注消調貨編號 '" + number + "'");
}
