/*
 * Builds the adjustment window and switches it between entry and viewing by whether the save
 * button is hidden, so a caller hides it before exec to show a stored adjustment. FormShow applies
 * that switch on each non-spontaneous show. The product picker fills productRef, the code and the
 * name, and fieldsAccepted checks the entries before the dialog accepts. getRecord and showRecord
 * move a Stock in and out, keeping the time of day apart from the date.
 */
#include "client/documents/stock/stock_form.h"

#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/document_window/cancelled_note.h"
#include "client/reports/windows/record_pickers.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/number_text.h"
#include "common/core/quantity_text.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/small_screen.h"
#include "common/widgets/upper_case_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The box shows text but takes no typing: the picker or the list fills it.
void makeReadOnly(QLineEdit *box) {
    box->setReadOnly(true);
    box->setStyleSheet("QLineEdit { background: silver; }");
}

}  // namespace

TStockForm::TStockForm(QWidget *owner) : RecordDialog(owner, "庫存調整", "client_help/setting.htm") {
    setObjectName("TStockForm");
    const QDateTime now = QDateTime::currentDateTime();
    // A new adjustment keeps the time the window was opened; showRecord replaces it with the
    // stored time.
    timeOfDay = now.time();

    transDate = makeDatePicker(this, "transDate", dbDateTime(now.toSecsSinceEpoch()));
    fields->addRow("日期:", transDate);
    employee = addEdit("employee", "負責員工:");
    employee->setReadOnly(true);
    branch = new QComboBox(this);
    branch->setObjectName("branch");
    branch->setMinimumWidth(160);
    fields->addRow("分店:", branch);

    // The picker's button stands beside the code it fills.
    selectProductButton = new QPushButton("選擇貨品", this);
    selectProductButton->setObjectName("selectProductButton");
    selectProductButton->setAutoDefault(false);
    productId = new QLineEdit(this);
    productId->setObjectName("productId");
    makeReadOnly(productId);
    auto *productRow = new QHBoxLayout;
    productRow->addWidget(productId, 1);
    productRow->addWidget(selectProductButton);
    fields->addRow("貨品編號:", productRow);
    productName = addEdit("productName", "貨品名稱:");
    makeReadOnly(productName);

    // The quantity starts at -1, a one-unit reduction by the sign rule the hint gives.
    quantity = new QLineEdit("-1", this);
    quantity->setObjectName("quantity");
    keepUpperCase(quantity);
    quantityHint = new QLabel("(正數增加, 負數減少)", this);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(quantity, 1);
    quantityRow->addWidget(quantityHint);
    fields->addRow("調整數量:", quantityRow);
    cancelledNote = makeCancelledNote(this);
    fields->addRow(cancelledNote);

    saveButton = uSave;
    saveButton->setObjectName("saveButton");
    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    printButton = makeActionButton(this, "printButton", printAction);
    printButton->setAutoDefault(false);
    printButton->setMinimumSize(110, 36);
    // Placed second among the dialog's buttons.
    buttons->insertWidget(1, printButton);

    connect(selectProductButton, &QPushButton::clicked, this, &TStockForm::selectProductButtonClick);
    // Where the employee chooses the branch, the picker shows its stock.
    connect(branch, &QComboBox::currentIndexChanged, this, [this] { pickerBranch = selectedDocumentBranch(*branch); });
    maximiseOnSmallScreen(this);
    connect(printAction, &QAction::triggered, this, &TStockForm::printActionExecute);
}

bool TStockForm::entryMode() const { return !saveButton->isHidden(); }

void TStockForm::showCancelled() {
    saveButton->hide();
    showCancelledNote(*this, *cancelledNote, windowTitle());
}

void TStockForm::showEvent(QShowEvent *event) {
    RecordDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and do
    // not rerun FormShow.
    if (!event->spontaneous()) FormShow();
}

void TStockForm::FormShow() {
    const bool entry = entryMode();
    selectProductButton->setVisible(entry);
    // Without the product list there is nothing to choose from.
    selectProductButton->setEnabled(canPickProduct());
    // In entry mode the branch box is left as the caller set it.
    if (!entry) branch->setEnabled(false);
    transDate->setEnabled(entry);
    quantity->setEnabled(entry);
    saveAction->setEnabled(entry);
    printButton->setVisible(!entry);
    printAction->setEnabled(!entry);
}

void TStockForm::selectProductButtonClick() {
    // Viewing a stored adjustment never changes its product.
    if (!entryMode()) return;
    const std::optional<PickedRecord> picked = pickProduct(pickerBranch);
    if (!picked) return;
    productRef = picked->oid;
    productId->setText(picked->code);
    productName->setText(picked->name);
    quantity->setFocus();
    quantity->selectAll();
}

bool TStockForm::fieldsAccepted() {
    if (productRef == 0) {
        messageBox("未選擇貨品.", this);
        selectProductButton->setFocus();
        return false;
    }
    if (branch->currentIndex() < 0) {
        messageBox("未選擇分行.", this);
        branch->setFocus();
        return false;
    }
    // An unreadable quantity counts as 0, so text that does not parse and a zero change are both
    // refused.
    if (parseQuantityText(quantity->text().toStdString()).value_or(0) == 0) {
        messageBox("數量錯誤.", this);
        quantity->setFocus();
        quantity->selectAll();
        return false;
    }
    return true;
}

void TStockForm::getRecord(Stock &record) const {
    // The picked date is joined with the kept time of day: opened at 14:30 and moved back to an
    // earlier day, the adjustment is dated that day at 14:30.
    record.transDate = dbDateTime(QDateTime(transDate->date(), timeOfDay).toSecsSinceEpoch());
    record.product = productRef;
    // Gets 0 when the text does not parse, as fieldsAccepted does.
    record.quantity = parseQuantityText(quantity->text().toStdString()).value_or(0);
}

void TStockForm::showRecord(const Stock &record) {
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(record.transDate);
    transDate->setDate(stamp.date());
    // The stored time is kept so that getRecord rebuilds the same instant from the date shown.
    timeOfDay = stamp.time();
    // Only the reference is set here; the product's code and name come from the caller.
    productRef = record.product;
    quantity->setText(QString::fromStdString(formatNumber(record.quantity, true, -1)));
    // Without a recorded employee or a connection, the name box stays as it was.
    if (record.employee != 0 && connection)
        employee->setText(QString::fromStdString(employeeName(*connection, record.employee)));
}

void TStockForm::printActionExecute() {
    // Only a stored adjustment prints; entry mode has no printing.
    if (entryMode()) return;
    TPrintPreviewForm preview(this);
    preview.lastLeftColumn = 2;
    preview.printTitle(QString::fromStdString(clientState().companyName), "庫存調整", "");
    preview.printForm(this, 30, 120);
    preview.exec();
}
