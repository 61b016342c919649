/*
 * Builds the transfer entry window on the shared document window: a header of number, date and
 * employee, two branch boxes and a quantity total. The base window calls the overrides here to
 * fill a picked product into a row, total the quantities, check the header and branches, and look
 * items up through a TransferItemSink bound to the selected branches. The list window moves a
 * Shift in through showRecord and loadItems and out through getRecord and transferItems; getRecord
 * fills only id and transDate, so the caller sets the rest.
 */
#include "client/documents/transfers/shift_form.h"

#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/item_actions/barcode_lookup.h"
#include "client/documents/item_actions/transfer_item_sink.h"
#include "client/documents/items/transfer_lines.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/request_guard.h"
#include "common/core/date_text.h"
#include "common/core/number_text.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/small_screen.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

DocumentLayout shiftLayout() {
    DocumentLayout layout;
    layout.caption = "調貨單";
    layout.helpPage = "client_help/shift.htm";
    // The ID column is 1 wide, so it holds the product oid for reading rows back without showing
    // it.
    layout.columns = {{"ID", 1}, {"貨品編號", 80}, {"數量", 60}, {"售價", 60}, {"項目名稱", 500}};
    layout.gridRows = 15;
    layout.editable = {TransferColumn::code, TransferColumn::quantity};
    layout.numbers = {TransferColumn::quantity, -1, true};
    layout.rightAligned = {TransferColumn::oid, TransferColumn::quantity, TransferColumn::value};
    layout.nameColumn = TransferColumn::name;
    return layout;
}

}  // namespace

TShiftForm::TShiftForm(QWidget *owner) : DocumentWindow(owner, shiftLayout()) {
    id = new QLineEdit(this);
    id->setObjectName("id");
    // The number is not typed by the user; on a new transfer it is set from the server's reply
    // once stored.
    id->setEnabled(false);
    transDate = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    transDate->setObjectName("transDate");
    transDate->setDisplayFormat(dateMinutePattern);
    transDate->setEnabled(false);
    employee = new QLineEdit(this);
    employee->setObjectName("employee");
    employee->setReadOnly(true);
    addHeaderField(0, 0, "調貨編號:", id);
    addHeaderField(0, 1, "調貨日期:", transDate);
    addHeaderField(0, 2, "負責員工:", employee);
    from = addBranchBox("from", 1, 0, "由倉庫:");
    to = addBranchBox("to", 1, 1, "調至倉庫:");
    totalQuantity = addTotal("totalQuantity", "總數量:");
    resize(760, 560);
    maximiseOnSmallScreen(this);
}

BranchBoxes TShiftForm::branchBoxes() const { return {from->currentIndex(), to->currentIndex(), to->isEnabled()}; }

void TShiftForm::getRecord(Shift &transfer) const {
    transfer.transDate = dbDateTime(transDate->dateTime().toSecsSinceEpoch());
    const QString number = id->text().trimmed();
    // A blank box gives 0; QString::toInt also gives 0 for text that is not a number.
    transfer.id = number.isEmpty() ? 0 : number.toInt();
}

void TShiftForm::showRecord(const Shift &transfer) {
    transDate->setDateTime(QDateTime::fromSecsSinceEpoch(transfer.transDate));
    id->setText(QString::number(transfer.id));
    // An employee of 0 leaves the box as it was, which for a new transfer holds the signed-in
    // employee's name.
    if (transfer.employee != 0)
        employee->setText(QString::fromStdString(employeeName(*connection, transfer.employee)));
}

void TShiftForm::loadItems(std::int32_t oid) { showLines(listTransferLines(*connection, oid)); }

std::vector<ShItem> TShiftForm::transferItems() const {
    std::vector<ShItem> items;
    // Each saved line keeps only its quantity and product; the cost shown in the grid is not sent.
    for (const DocumentLine &line : savedLines()) items.push_back({line.quantity, line.product});
    return items;
}

ItemLookup TShiftForm::itemLookup() {
    // The sink is built for the branches selected at this moment; the two lambdas reach it through
    // a raw pointer to the sink that the returned lookup owns.
    auto sink = std::make_unique<TransferItemSink>(*connection, selectedDocumentBranch(*from),
                                                   selectedDocumentBranch(*to), *this);
    TransferItemSink *lookup = sink.get();
    return {std::move(sink), [lookup] { return lookup->stockLeft(); }, [lookup] { return lookup->lastProduct(); }};
}

std::int32_t TShiftForm::stockBranch() const { return selectedDocumentBranch(*from); }

QString TShiftForm::documentNumber() const { return id->text().trimmed(); }

int TShiftForm::takeProduct(int row, const QStringList &picked) {
    setCell(row, TransferColumn::oid, picked[0]);
    setCell(row, TransferColumn::code, picked[1]);
    // A new line starts at one unit; the quantity column is returned to the caller.
    setCell(row, TransferColumn::quantity, "1");
    // The cost at the time the line is made; a refusal keeps the cell's text.
    runRequests(this, [&] {
        if (const auto product = lookUpTransferProduct(*connection, picked[0].toInt(), selectedDocumentBranch(*from),
                                                       selectedDocumentBranch(*to)))
            setCell(row, TransferColumn::value, briefNumber(product->price));
    });
    setCell(row, TransferColumn::name, picked[3]);
    return TransferColumn::quantity;
}

void TShiftForm::updateTotals() {
    double total = 0;
    // Only rows holding a product count: quantities 3 and 2 give a total shown as 5.
    for (const int row : productRows(*this)) total += lineQuantity(cell(row, TransferColumn::quantity));
    totalQuantity->setText(briefNumber(total));
}

bool TShiftForm::headerAccepted() {
    // The header and branch check runs first, so the lines are only checked once it passes.
    if (const std::optional<QString> problem = transferHeaderProblem(rows() - 1, branchBoxes())) {
        messageBox(*problem, this);
        return false;
    }
    if (const std::optional<LineProblem> nothing =
            lineMovingNothing(*this, TransferColumn::quantity, TransferColumn::name)) {
        messageBox(nothing->message, this);
        // The cursor goes to the quantity of the row that moves nothing, ready to edit.
        grid->selectCell(nothing->row, TransferColumn::quantity);
        grid->startEditing();
        return false;
    }
    return true;
}

bool TShiftForm::entryAllowed(EntrySource source) {
    // Enter in the grid uses checkBranches, every other source checkBranchesForItems; a check may
    // move focus to the receiving box even when it lets entry go on.
    const BranchCheck check =
        source == EntrySource::GridEnter ? checkBranches(branchBoxes()) : checkBranchesForItems(branchBoxes());
    if (check.focusTo) to->setFocus();
    if (check.stops()) {
        messageBox(check.message, this);
        return false;
    }
    // Once entry is allowed, the check may lock the receiving box so it cannot change under lines
    // already made.
    if (check.lockTo) to->setEnabled(false);
    return true;
}

void TShiftForm::modeShown(bool entry) {
    printButton->setVisible(!entry);
    // In entry mode the cancel button takes its text from cancelAction.
    cancelButton->setText(entry ? cancelAction->text() : "退出");
}
