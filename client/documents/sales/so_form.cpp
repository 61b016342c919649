/*
 * Builds the sales-order window on the shared document window: a customer box with finder and
 * Enter handling, number, date, branch, employee, remark, hidden address boxes, totals, an "入貨"
 * button and a status bar of keys. Unit prices are the server's costs and are not typed; loadItems
 * shows each stored line's cost and keeps the listed text in a hidden column. lookupBranch ties
 * barcode look-ups and the product picker to the order's branch, and is set through
 * lockNewOrderBranch or showOrderBranch. Printing is replaced by a delivery note built from the
 * window.
 */
#include "client/documents/sales/so_form.h"

#include "client/documents/delivery/delivery_note.h"
#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/item_actions/order_item_sink.h"
#include "client/documents/items/order_lines.h"
#include "client/documents/sales_logic/sales_order_requests.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/lists/list_window.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/partners/customer_list_form.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_text.h"
#include "common/core/number_text.h"
#include "common/wire/partner_forms.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/small_screen.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

namespace {

DocumentLayout salesLayout() {
    DocumentLayout layout;
    layout.caption = "出貨單";
    layout.helpPage = "client_help/so.htm";
    // The last column, hidden, keeps each stored line's cost as listed.
    layout.columns = {{"ID", 1}, {"貨品編號", 80}, {"貨品名稱", 400}, {"數量", 60}, {"單價", 70}, {"金額", 80}, {"", 0}};
    layout.gridRows = 13;
    // The unit price is the server's average cost: only code and quantity are typed.
    layout.editable = {OrderColumn::code, OrderColumn::quantity};
    layout.numbers = {OrderColumn::quantity, -1};
    layout.rightAligned = {OrderColumn::quantity, OrderColumn::price, OrderColumn::amount};
    layout.nameColumn = OrderColumn::name;
    layout.printLastLeftColumn = OrderColumn::name;
    return layout;
}

QLineEdit *headerEdit(QWidget *parent, const char *name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(160);
    return edit;
}

// True only for a key press of Return or the keypad Enter.
bool isEnterKey(QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TSOForm::TSOForm(QWidget *owner) : DocumentWindow(owner, salesLayout()) {
    resize(820, 620);
    maximiseOnSmallScreen(this);

    // These keys match the status bar, except F7, which the bar does not list.
    searchAction = makeDialogAction(this, "searchAction", "尋找", Qt::Key_F4);
    barcodeAction = makeDialogAction(this, "barcodeAction", "貨品條碼", Qt::Key_F5);
    idAction = makeDialogAction(this, "idAction", "第一個空行", Qt::Key_F7);
    connect(searchAction, &QAction::triggered, this, &TSOForm::searchActionExecute);
    connect(barcodeAction, &QAction::triggered, this, &TSOForm::barcodeActionExecute);
    connect(idAction, &QAction::triggered, this, &TSOForm::idActionExecute);
    // Printing a sales order prints its delivery note.
    disconnect(printAction, &QAction::triggered, this, &DocumentWindow::printActionExecute);
    connect(printAction, &QAction::triggered, this, &TSOForm::printActionExecute);

    auto *customerField = new QWidget(this);
    auto *customerRow = new QHBoxLayout(customerField);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customer = headerEdit(customerField, "customer");
    // The window filters the customer box's keys; see eventFilter.
    customer->installEventFilter(this);
    // The button triggers searchAction, so the button and F4 run the same code.
    searchButton = makeActionButton(customerField, "searchButton", searchAction);
    searchButton->setAutoDefault(false);
    customerRow->addWidget(customer, 1);
    customerRow->addWidget(searchButton);
    addHeaderField(0, 0, "客戶名稱:", customerField);

    id = headerEdit(this, "id");
    id->setEnabled(false);
    addHeaderField(0, 1, "出貨編號:", id);

    transDate = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    transDate->setObjectName("transDate");
    transDate->setDisplayFormat(datePattern);
    transDate->setEnabled(false);
    addHeaderField(1, 0, "出貨日期:", transDate);
    branch = addBranchBox("branch", 1, 1, "出貨倉庫:");

    employee = headerEdit(this, "employee");
    employee->setReadOnly(true);
    employee->setStyleSheet("background: silver;");
    addHeaderField(2, 0, "負責員工:", employee);
    remark = headerEdit(this, "remark");
    addHeaderField(2, 1, "備註:", remark);

    address1 = headerEdit(this, "address1");
    address2 = headerEdit(this, "address2");
    address3 = headerEdit(this, "address3");
    // The address boxes are never shown: they are filled with the customer and feed the delivery
    // note.
    for (QLineEdit *line : {address1, address2, address3}) line->hide();

    totalQuantity = addTotal("totalQuantity", "總數:");
    totalAmount = addTotal("totalAmount", "總額:");

    poButton = new QPushButton("入貨", this);
    poButton->setObjectName("poButton");
    poButton->setAutoDefault(false);
    connect(poButton, &QPushButton::clicked, this, &TSOForm::poButtonClick);
    bottomButtons->insertWidget(bottomButtons->indexOf(ImportButton) + 1, poButton);

    statusBar = new QStatusBar(this);
    statusBar->setObjectName("statusBar");
    statusBar->setSizeGripEnabled(false);
    for (const char *panel : {"F1 說明", "F2 儲存", "F4 尋找客戶", "F5 貨品條碼", "F10 列印", "Esc 離開"})
        statusBar->addWidget(new QLabel(panel, statusBar), 1);
    layout()->addWidget(statusBar);
}

void TSOForm::getRecord(SO &order) const {
    order.transDate = dbDateTime(transDate->dateTime().toSecsSinceEpoch());
    // Only customerRef is saved, not the box text: typing a name sets no customer, only the finder
    // does.
    order.customer = customerRef;
    order.remark = remark->text().toStdString();
}

void TSOForm::showRecord(const SO &order) {
    remark->setText(QString::fromStdString(order.remark));
    if (order.transDate != unsetDate) transDate->setDateTime(QDateTime::fromSecsSinceEpoch(order.transDate));
    // A walk-in order's customer 0 is refused: the boxes stay empty.
    showCustomer(order.customer);
    if (order.employee != 0) {
        const std::string name = employeeName(*connection, order.employee);
        if (!name.empty()) employee->setText(QString::fromStdString(name));
    }
}

void TSOForm::loadItems(std::int32_t orderOid) {
    std::vector<QStringList> lines = listDocumentLines(*connection, "SItem", orderOid);
    for (QStringList &line : lines) {
        // Each line keeps the cost it was issued at: lines of one product may
        // have left at costs that look alike in two decimals.
        const QString stored = line[OrderColumn::price];
        double cost = 0;
        // A cost that parses is shown through salesCostText; otherwise the stored text stays. cost
        // starts at 0. The amount is quantity times cost, so 3 at 12.345 gives 37.035, shown by
        // briefNumber.
        if (tryParseFloatText(stored.toStdString(), cost)) line[OrderColumn::price] = salesCostText(cost);
        // Two cells are appended: the amount, then the cost text as listed, which goes in the
        // hidden column.
        line << briefNumber(lineQuantity(line[OrderColumn::quantity]) * cost) << stored;
    }
    showLines(lines);
}

void TSOForm::showCustomer(std::int32_t customerOid) {
    // customerRef is set even when the look-up finds nothing; the four boxes then keep their old
    // text.
    customerRef = customerOid;
    const WireForm<Customer> form{packCustomer, unpackCustomer};
    const std::optional<Customer> found = getMasterRecord(*connection, "Customer", customerOid, form);
    if (!found) return;
    customer->setText(QString::fromStdString(found->name));
    address1->setText(QString::fromStdString(found->address1));
    address2->setText(QString::fromStdString(found->address2));
    address3->setText(QString::fromStdString(found->address3));
}

void TSOForm::clearCustomer() {
    // The reference and all four boxes are cleared together, so none of the old customer's address
    // remains.
    customerRef = 0;
    for (QLineEdit *box : {customer, address1, address2, address3}) box->clear();
}

std::vector<SItem> TSOForm::saleLines() const {
    std::vector<SItem> lines;
    // Only product and quantity are sent; the unit price is the server's cost.
    for (const DocumentLine &line : savedLines()) {
        SItem item;
        item.product = line.product;
        item.quantity = line.quantity;
        lines.push_back(item);
    }
    return lines;
}

// Switches the shared product list to picker mode for lookupBranch, passed unchanged, and reloads
// it. Without that list this does nothing.
void TSOForm::pointProductPicker() {
    ProductListWindow *products = clientState().productListForm;
    if (!products) return;
    products->setPickerMode(true);
    products->setBranchParameter(lookupBranch);
    products->refresh();
}

// For a new order: the branch box is filled from the list's filter, and the branch chosen becomes
// lookupBranch.
std::int32_t TSOForm::lockNewOrderBranch(const QComboBox &listFilter) {
    lookupBranch = fillNewDocumentBranch(branch, listFilter);
    pointProductPicker();
    return lookupBranch;
}

void TSOForm::showOrderBranch(const QComboBox &listFilter, std::int32_t branchOid) {
    // For a stored order: its branch is shown and look-ups key on it.
    showDocumentBranch(branch, listFilter, branchOid);
    lookupBranch = branchOid;
    pointProductPicker();
}

void TSOForm::setEntryMode(bool entry) {
    // The save button and its action are switched together.
    saveButton->setVisible(entry);
    saveAction->setEnabled(entry);
}

void TSOForm::showSaved(const QString &number) {
    id->setText(number);
    setEntryMode(false);
}

void TSOForm::searchActionExecute() {
    if (!entryMode()) return;
    TCustomerListForm picker(this);
    picker.setConnection(connection);
    picker.actionPanel->hide();
    // A pick is taken only from a row above 0; focus then goes to Save, otherwise back to the
    // customer box.
    if (picker.exec() == QDialog::Accepted && picker.topSelectedRow() > 0) {
        runRequests(this, [&] { showCustomer(picker.rowOid(picker.topSelectedRow())); });
        saveButton->setFocus();
    } else {
        customer->setFocus();
    }
}

void TSOForm::barcodeActionExecute() {
    // F5 moves focus to the barcode box only while the box is visible.
    if (!barcode->isHidden()) barcode->setFocus();
}

void TSOForm::idActionExecute() {
    // Needs entry mode and a finished edit. The cursor then goes to the code cell of the first
    // empty line, and editing starts there.
    if (!entryMode() || !grid->finishEditing()) return;
    const int row = firstEmptyLine(*this);
    grid->selectCell(row, OrderColumn::code);
    // The current row is kept in three places (currentRow, the grid selection and the line model),
    // and all three are set.
    currentRow = row;
    grid->lines().setCurrentLine(row);
    grid->setFocus();
    grid->startEditing();
}

void TSOForm::poButtonClick() {
    // The purchase-order list is made through the module registry and never shown. Without a list
    // window or its branch filter, nothing happens.
    std::unique_ptr<ModuleWindow> window = createModuleWindow(Module::purchaseOrders, this, *connection);
    auto *list = window ? dynamic_cast<ListWindow *>(&window->window()) : nullptr;
    QComboBox *filter = window ? window->branchCombo() : nullptr;
    if (!list || !filter) return;
    // Every branch, whatever this window's box holds (a saved order's box
    // holds its own branch only); the order's branch is selected.
    const ClientState &state = clientState();
    for (const std::string &name : state.branchNames) filter->addItem(QString::fromStdString(name));
    const auto at = std::find(state.branchOids.begin(), state.branchOids.end(), lookupBranch);
    // The +1 skips the entry ahead of the names, which must run in the order of branchOids. A
    // lookupBranch at position 2 selects index 3.
    if (at != state.branchOids.end()) filter->setCurrentIndex(int(at - state.branchOids.begin()) + 1);
    list->insertActionExecute();
    // The purchase order pointed the picker at purchase prices.
    pointProductPicker();
}

void TSOForm::printActionExecute() {
    // Only a stored order prints: in entry mode nothing happens, and an order with no product rows
    // is refused with a message.
    if (entryMode()) return;
    if (productRows(*this).empty()) {
        messageBox("請先輸入貨品.", this);
        return;
    }
    DeliveryNote note;
    note.customer = customer->text().toStdString();
    note.address = {address1->text().toStdString(), address2->text().toStdString(), address3->text().toStdString()};
    note.number = id->text().toStdString();
    note.date = dateText(dbDateTime(transDate->dateTime().toSecsSinceEpoch()));
    note.remark = remark->text().toStdString();
    for (const int row : productRows(*this))
        note.lines.push_back({cell(row, OrderColumn::code).toStdString(), cell(row, OrderColumn::name).toStdString(),
                              cell(row, OrderColumn::quantity).toStdString()});

    const DeliveryPrint printed = printDeliveryNote(clientState().workingFolder, note);
    // Why there is no delivery note is said on screen, never on the customer's paper.
    if (!printed.message.empty()) messageBox(QString::fromStdString(printed.message), this);
    // Only the preview outcome opens the preview window; every other outcome ends here after any
    // message.
    if (printed.outcome != DeliveryPrint::Outcome::preview) return;
    printPreview(windowTitle());
}

ItemLookup TSOForm::itemLookup() {
    // Sales look-ups use the Sale key. As in the purchase window, the callbacks hold a raw pointer
    // to the sink owned by the returned ItemLookup.
    auto sink = std::make_unique<OrderItemSink>(*connection, BarcodeLookupKey::Sale, lookupBranch, *this);
    OrderItemSink *made = sink.get();
    return {std::move(sink), [made] { return made->stockLeft(); }, [made] { return made->lastProduct(); }};
}

std::int32_t TSOForm::stockBranch() const { return lookupBranch; }

QString TSOForm::documentNumber() const { return id->text().trimmed(); }

int TSOForm::takeProduct(int row, const QStringList &picked) {
    takePickedProduct(*this, row, picked);
    // A picked product replaces the line, so the cost issued for the previous product is cleared
    // from the hidden column.
    setCell(row, OrderColumn::storedCost, QString());  // a new line: no cost issued yet
    return OrderColumn::quantity;
}

void TSOForm::updateTotals() {
    const OrderTotals totals = updateSalesAmounts(*this);
    totalQuantity->setText(briefNumber(totals.quantity));
    totalAmount->setText(briefNumber(totals.amount));
}

bool TSOForm::headerAccepted() {
    // No customer is required, since a walk-in order keeps customerRef 0; only a branch must be
    // chosen.
    if (branch->currentIndex() < 0) {
        messageBox("未選擇分行.", this);
        return false;
    }
    return true;
}

void TSOForm::modeShown(bool entry) {
    searchButton->setVisible(entry);
    searchAction->setEnabled(entry);
    // These boxes are made read-only, not disabled as in the purchase window, so their text can
    // still be selected and copied.
    remark->setReadOnly(!entry);
    customer->setReadOnly(!entry);
    printButton->setVisible(!entry);
    // Cancel reads "退出" when viewing; the button copies the action's text.
    cancelAction->setText(entry ? "取消 Esc" : "退出");
    cancelButton->setText(cancelAction->text());
}

bool TSOForm::eventFilter(QObject *watched, QEvent *event) {
    // Enter in the customer box (customerKeyPress) never closes the window;
    // in an empty box it opens the customer picker.
    if (watched == customer && isEnterKey(event)) {
        // Enter is always swallowed here. The picker opens only in entry mode, and only when the
        // box is empty or blank.
        if (entryMode() && customer->text().trimmed().isEmpty()) searchActionExecute();
        return true;
    }
    // Every other event, and every other watched object, goes to the base filter.
    return DocumentWindow::eventFilter(watched, event);
}
