/*
 * Runs the purchase-order list: it adds supplier and delivery-note filters to the shared document
 * list, opens TPOForm to enter or change an order, and cancels orders through the base list. Each
 * save runs through DocumentSaving inside a loop. The window is shown again after a refusal or a
 * retry. A save the server turns out to already hold ends with the stored order being shown.
 * Before the window opens, the product picker is pointed at purchase prices for the order's
 * branch.
 */
#include "client/documents/purchase/po_list_form.h"

#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/purchase/po_form.h"
#include "client/documents/purchase/po_requests.h"
#include "client/documents/saving/document_saving.h"
#include "client/documents/saving/read_back.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/modules/module_rules.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/small_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace POListColumn {
// Column indices of the list rows; column 0 is the ID.
constexpr int date = 1;
constexpr int number = 2;
constexpr int supplier = 3;
constexpr int cancelled = 4;
constexpr int remark = 5;
constexpr int remark2 = 6;
constexpr int quantity = 7;
constexpr int amount = 8;
} // namespace POListColumn

// The bit of the employee's update permission that allows changing a purchase order.
constexpr int purchaseUpdateBit = 3;

// The product picker shows the stock at the order's branch and, headed
// "入貨價", each product's last purchase price.
void showPurchasePrices(std::int32_t branchOid) {
    if (ProductListWindow *products = clientState().productListForm) {
        // The branch oid is passed negated, so branch 3 is sent as -3. TSOForm::pointProductPicker
        // passes the oid unchanged.
        products->setBranchParameter(-branchOid);
        products->refresh();
    }
}

} // namespace

TPOListForm::TPOListForm(QWidget *owner)
    : DocumentListWindow(owner, "入貨列表", "client_help/po.htm", "PO", "入貨編號",
                         {{"ID", 1},
                          {"日期", 80},
                          {"入貨編號", 70},
                          {"供應商", 200},
                          {"注銷", 50},
                          {"貨單號碼", 100},
                          {"備注", 100},
                          {"數量", 60},
                          {"總金額", 100}}) {
    supplier = addTextFilter("supplier", "供應商名稱", "supplier.name", false);
    remark = addTextFilter("remark", "貨單號碼", "remark", true);
    numberPrefixField = "branch.po";
    // "檢視 F3" has its key and the double click, no button.
    updateButton->hide();
    // The same column splits left from right columns in print and on screen.
    printLastLeftColumn = POListColumn::remark2;
    rows().setLastLeftColumn(POListColumn::remark2);
    maximise(this);
}

void TPOListForm::insertRecord() {
    // A new order's employee is the one signed in: the name is shown now, and the oid is set when
    // the order is built.
    TPOForm form(this);
    form.employee->setText(QString::fromStdString(clientState().employeeDisplayName));
    form.connection = connection;
    // The new order's branch comes from the list's branch filter, and barcode look-ups key on it.
    form.lookupBranch = fillNewDocumentBranch(form.branch, *branch);
    showPurchasePrices(form.lookupBranch);
    // windowOrder rebuilds the order from the window on each call: once to send it, and again
    // inside the check that the window still holds what was sent.
    const auto windowOrder = [&] {
        PO order;
        form.getRecord(order);
        order.employee = clientState().currentEmployee.oid;
        order.branch = selectedDocumentBranch(*form.branch);
        return order;
    };
    DocumentSaving saving(this, *connection);
    // Leaving the window is checked by the saving object; foundWhenClosed below reports what that
    // check found.
    form.beforeLeaving = saving.closeGuard(refreshWhileOpen());
    // Each accepted window is one save attempt; cancelling ends the loop.
    while (form.exec() == QDialog::Accepted) {
        const PO order = windowOrder();
        const std::vector<DocumentLine> lines = form.savedLines();
        OrderSaved saved;
        // The check lambda copies order and lines, so it compares the window's present state with
        // what this attempt sent.
        const SaveStep step = saving.save([&] { saved = insertPurchaseOrder(*connection, order, lines); },
                                          [&, order, lines] { return windowOrder() == order && form.savedLines() == lines; });
        // again: the window is shown once more for another attempt.
        if (step == SaveStep::again) continue;
        // foundStored: the server already holds this order, so it is shown as stored instead of
        // being sent a second time.
        if (step == SaveStep::foundStored) {
            showFoundOrder(form, saving.found().oid, QString::fromStdString(saving.found().number));
            return;
        }
        // A refusal shows the server's reason and keeps the window open for edits.
        if (!saved.stored) {
            messageBox(saved.refusal, this);
            continue;
        }
        // The new row is built from the window with no reload; "否" fills the cancelled column.
        showStoredRow({QString::number(saved.oid), shortDateText(order.transDate), saved.number,
                       form.supplier->text(), "否", form.remark->text(), form.remark2->text(),
                       form.totalQuantity->text(), form.totalAmount->text()});
        // The window is shown once more without a save button, as a view of the stored order with
        // its new number.
        form.id->setText(saved.number);
        form.saveButton->hide();
        form.exec();
        return;
    }
    // When the saving object found the order stored after the window closed, the list is reloaded
    // at it.
    if (saving.foundWhenClosed()) refreshShowing(saving.found().oid);
}

void TPOListForm::showFoundOrder(TPOForm &form, std::int32_t oid, const QString &number) {
    // The list is reloaded first, so the row shows the stored state even if reading the order back
    // fails.
    refreshShowing(oid);
    if (!readBackDocument<PO>(
            this, [&] { return getPurchaseOrder(*connection, oid); },
            [&](const PO &stored) {
                form.showRecord(stored);
                form.loadItems(oid);
                // A cancelled order is marked as such in the window.
                if (stored.cancel) form.showCancelled();
            }))
        return;
    form.id->setText(number);
    form.saveButton->hide();
    form.exec();
}

void TPOListForm::updateRecord(int row) {
    TPOForm form(this);
    // Without update-permission bit 3, the window opens with no save button.
    if (!hasRight(clientState().currentEmployee.updatePermission, purchaseUpdateBit)) form.saveButton->hide();
    form.connection = connection;
    const std::int32_t oid = rowOid(row);
    std::optional<PO> read;
    // The header and the lines are read as one step. A missing order returns false; readWhole
    // takes "無法更改." for a failed step, and on false the window is not opened.
    if (!readWhole(
            [&] {
                read = getPurchaseOrder(*connection, oid);
                if (!read) return false;
                form.showRecord(*read);
                form.loadItems(oid);
                return true;
            },
            "無法更改."))
        return;
    if (read->cancel) form.showCancelled();
    showDocumentBranch(form.branch, *branch, read->branch);
    // Barcode look-ups and the picker use the order's own branch, not the list filter.
    form.lookupBranch = read->branch;
    showPurchasePrices(read->branch);
    form.id->setText(cellText(row, POListColumn::number));
    // A lost connection brings the order back as it was edited; the next
    // save first asks the server whether the change in doubt went in.
    const auto windowOrder = [&] {
        // Starting from the order as read keeps the stored employee, branch and cancel, which the
        // window does not hold.
        PO order = *read;
        form.getRecord(order);
        return order;
    };
    DocumentSaving saving(this, *connection);
    form.beforeLeaving = saving.closeGuard(refreshWhileOpen());
    while (form.exec() == QDialog::Accepted) {
        const PO order = windowOrder();
        const std::vector<DocumentLine> lines = form.savedLines();
        OrderSaved saved;
        const SaveStep step = saving.save(
            [&] { saved = updatePurchaseOrder(*connection, oid, order, lines); },
            [&, order, lines] { return windowOrder() == order && form.savedLines() == lines; },
            form.continuedLines());
        if (step == SaveStep::again) continue;
        if (step == SaveStep::foundStored) {
            // The row shows what the server holds now, not the edits made since.
            refreshShowing(oid);
            return;
        }
        if (!saved.stored) {
            messageBox(saved.refusal, this);
            continue;
        }
        // A doubt kept from a closed window, settled before the change went
        // out, may have refreshed the list: the order's row is found again.
        const int shown = rows().findOid(oid);
        if (shown < 0) return;
        // Only the columns the window can change are written; date, number and cancelled stay as
        // they were.
        rows().setCell(shown, POListColumn::supplier, form.supplier->text());
        rows().setCell(shown, POListColumn::remark, form.remark->text());
        rows().setCell(shown, POListColumn::remark2, form.remark2->text());
        rows().setCell(shown, POListColumn::quantity, form.totalQuantity->text());
        rows().setCell(shown, POListColumn::amount, form.totalAmount->text());
        return;
    }
    if (saving.foundWhenClosed()) refreshShowing(oid);
}

void TPOListForm::deleteRecords(const std::vector<int> &selected) {
    // Only the first selected row is cancelled.
    const int row = selected.front();
    const QString number = "'" + cellText(row, POListColumn::number) + "'";
    // cancelRow marks the cancelled column; the question and the failure text both quote the order
    // number.
    cancelRow(row, POListColumn::cancelled, "注消" + numberCaption + number + "?", "無法注消" + numberCaption + number);
}

void registerPurchaseWindows() {
    registerModuleWindow(Module::purchaseOrders, [](QWidget *owner) { return std::make_unique<TPOListForm>(owner); });
}
