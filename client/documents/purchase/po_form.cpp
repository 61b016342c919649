/*
 * Builds the purchase-order window on the shared document window: the header fields with a
 * supplier finder, the product and label buttons, and the running totals. The list window drives
 * it. For a saved order it calls showRecord and loadItems, and for a save it reads getRecord and
 * the lines back. Names, lines and label data are read through `connection`, which the caller sets
 * before these calls. Entry mode decides which header controls can be used.
 */
#include "client/documents/purchase/po_form.h"

#include "client/documents/item_actions/order_item_sink.h"
#include "client/documents/items/order_lines.h"
#include "client/documents/labels/order_labels.h"
#include "client/documents/purchase/po_requests.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/partners/supplier_list_form.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_text.h"
#include "common/core/number_text.h"
#include "common/wire/partner_forms.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/small_screen.h"
#include "common/widgets/upper_case_edit.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Code, quantity and price are editable, so the purchase price is typed here. The ID column is
// only 1 wide.
DocumentLayout purchaseLayout() {
    DocumentLayout layout;
    layout.caption = "入貨單";
    layout.helpPage = "client_help/po.htm";
    layout.columns = {{"ID", 1}, {"貨品編號", 80}, {"項目名稱", 400}, {"數量", 60}, {"單價", 70}, {"金額", 80}};
    layout.gridRows = 13;
    layout.editable = {OrderColumn::code, OrderColumn::quantity, OrderColumn::price};
    layout.numbers = {OrderColumn::quantity, OrderColumn::price};
    layout.rightAligned = {OrderColumn::quantity, OrderColumn::price, OrderColumn::amount};
    layout.nameColumn = OrderColumn::name;
    layout.printLastLeftColumn = OrderColumn::name;
    return layout;
}

QLineEdit *headerEdit(QWidget *parent, const char *name, bool upperCase) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(160);
    if (upperCase) keepUpperCase(edit);
    return edit;
}

// Read-only boxes are filled by the code (supplier finder, employee name) and never typed into;
// the silver background marks them.
void makeReadOnly(QLineEdit *edit) {
    edit->setReadOnly(true);
    edit->setStyleSheet("background: silver;");
}

} // namespace

TPOForm::TPOForm(QWidget *owner) : DocumentWindow(owner, purchaseLayout()) {
    resize(820, 600);
    maximiseOnSmallScreen(this);

    // The supplier box and its finder share one header cell through a row with no margins.
    auto *supplierField = new QWidget(this);
    auto *supplierRow = new QHBoxLayout(supplierField);
    supplierRow->setContentsMargins(0, 0, 0, 0);
    supplier = headerEdit(supplierField, "supplier", false);
    makeReadOnly(supplier);
    searchButton = new QPushButton("尋找供應商", supplierField);
    searchButton->setObjectName("searchButton");
    searchButton->setAutoDefault(false);
    connect(searchButton, &QPushButton::clicked, this, &TPOForm::searchButtonClick);
    supplierRow->addWidget(supplier, 1);
    supplierRow->addWidget(searchButton);
    addHeaderField(0, 0, "供應商名稱:", supplierField);

    // The number is the server's: the list window sets it after a save or when an order is opened.
    id = headerEdit(this, "id", false);
    id->setEnabled(false);
    addHeaderField(0, 1, "入貨編號:", id);

    // The date defaults to now and cannot be edited; getRecord sends whatever the box shows.
    transDate = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    transDate->setObjectName("transDate");
    transDate->setDisplayFormat(datePattern);
    transDate->setEnabled(false);
    addHeaderField(1, 0, "入貨日期:", transDate);
    branch = addBranchBox("branch", 1, 1, "入貨倉庫:");

    employee = headerEdit(this, "employee", false);
    makeReadOnly(employee);
    addHeaderField(2, 0, "負責員工:", employee);
    remark = headerEdit(this, "remark", true);
    addHeaderField(2, 1, "貨單號碼:", remark);
    remark2 = headerEdit(this, "remark2", true);
    addHeaderField(3, 0, "備註:", remark2);

    insertProductButton = new QPushButton("加入貨品", this);
    insertProductButton->setObjectName("insertProductButton");
    insertProductButton->setAutoDefault(false);
    connect(insertProductButton, &QPushButton::clicked, this, &TPOForm::insertProductButtonClick);
    entryRow->insertWidget(entryRow->indexOf(addItemButton) + 1, insertProductButton);

    totalQuantity = addTotal("totalQuantity", "總數:");
    totalAmount = addTotal("totalAmount", "總額:");

    barcodeButton = new QPushButton("列印條碼", this);
    barcodeButton->setObjectName("barcodeButton");
    barcodeButton->setAutoDefault(false);
    connect(barcodeButton, &QPushButton::clicked, this, &TPOForm::barcodeButtonClick);
    bottomButtons->insertWidget(bottomButtons->indexOf(cancelButton) + 1, barcodeButton);
}

void TPOForm::getRecord(PO &order) const {
    order.transDate = dbDateTime(transDate->dateTime().toSecsSinceEpoch());
    // The supplier is identified by supplierRef, not by the box text; 0 means none was chosen, and
    // headerAccepted refuses it.
    order.supplier = supplierRef;
    order.remark = remark->text().toStdString();
    order.remark2 = remark2->text().toStdString();
}

void TPOForm::showRecord(const PO &order) {
    remark->setText(QString::fromStdString(order.remark));
    remark2->setText(QString::fromStdString(order.remark2));
    // An unset date leaves the box at the time the window was built.
    if (order.transDate != unsetDate) transDate->setDateTime(QDateTime::fromSecsSinceEpoch(order.transDate));
    showSupplier(order.supplier);
    // With employee 0, or a name that comes back empty, the box keeps its text.
    if (order.employee != 0) {
        const std::string name = employeeName(*connection, order.employee);
        if (!name.empty()) employee->setText(QString::fromStdString(name));
    }
    // The print button appears once a stored order's header is in the window.
    printButton->show();
}

void TPOForm::loadItems(std::int32_t orderOid) {
    std::vector<QStringList> lines = listDocumentLines(*connection, "PItem", orderOid);
    for (QStringList &line : lines) {
        // The server lists each price as stored; the cell shows a form that reads
        // back as that very price, and the totals work the amounts out from it.
        double price = 0;
        // price starts at 0, so a failed parse that leaves it untouched shows the stored form of
        // 0. The cast to float means the cell text is made from the single-precision value.
        tryParseFloatText(line[OrderColumn::price].toStdString(), price);
        line[OrderColumn::price] = storedPriceText(float(price));
        // An empty cell is appended to each line, one more than the server listed.
        line << QString();
    }
    showLines(lines);
}

void TPOForm::showSupplier(std::int32_t supplierOid) {
    // The reference is set before the look-up, so a supplier that cannot be read still counts as
    // chosen, with the box keeping its old name.
    supplierRef = supplierOid;
    const WireForm<Supplier> form{packSupplier, unpackSupplier};
    if (const std::optional<Supplier> found = getMasterRecord(*connection, "Supplier", supplierOid, form))
        supplier->setText(QString::fromStdString(found->name));
}

void TPOForm::searchButtonClick() {
    // Outside entry mode the supplier cannot change. A cancelled picker also changes nothing.
    if (!entryMode()) return;
    TSupplierListForm picker(this);
    picker.setConnection(connection);
    picker.actionPanel->hide();
    if (picker.exec() != QDialog::Accepted) return;
    const std::int32_t chosen = picker.rowOid(picker.topSelectedRow());
    // A row oid of 0 or less means no pick. The look-up runs inside runRequests.
    if (chosen > 0) runRequests(this, [&] { showSupplier(chosen); });
}

void TPOForm::insertProductButtonClick() {
    // The product list window is shared through the client state. If it is missing, or
    // insertForDocument returns false, the employee is told they lack the right.
    auto *products = dynamic_cast<TProductListForm *>(clientState().productListForm);
    if (!products || !products->insertForDocument()) messageBox("員工沒有權限加入貨品.", this);
}

void TPOForm::barcodeButtonClick() {
    // A cell still being edited is committed first; if that fails, nothing is printed.
    if (!grid->finishEditing()) return;
    std::vector<LabelOrderLine> lines;
    // Only product rows are taken, each with its product and its quantity text as shown in the
    // grid.
    for (const int row : productRows(*this))
        lines.push_back({lineProduct(*this, row), cell(row, OrderColumn::quantity).toStdString()});
    // Without a connection the button does nothing.
    if (connection) printPurchaseOrderLabels(this, *connection, lines);
}

ItemLookup TPOForm::itemLookup() {
    // Look-ups use the purchase key at lookupBranch. The sink is moved into the returned
    // ItemLookup, and both callbacks keep a raw pointer to it, so they are valid only while that
    // ItemLookup holds the sink.
    auto sink = std::make_unique<OrderItemSink>(*connection, BarcodeLookupKey::Purchase, lookupBranch, *this);
    OrderItemSink *made = sink.get();
    return {std::move(sink), [made] { return made->stockLeft(); }, [made] { return made->lastProduct(); }};
}

std::int32_t TPOForm::stockBranch() const { return lookupBranch; }

QString TPOForm::documentNumber() const { return id->text().trimmed(); }

int TPOForm::takeProduct(int row, const QStringList &picked) {
    takePickedProduct(*this, row, picked);
    // The returned column, quantity, is the next cell to fill after a pick.
    return OrderColumn::quantity;
}

void TPOForm::updateTotals() {
    const OrderTotals totals = updatePurchaseAmounts(*this);
    totalQuantity->setText(briefNumber(totals.quantity));
    totalAmount->setText(briefNumber(totals.amount));
}

bool TPOForm::headerAccepted() {
    // A supplier is required; focus goes to its finder.
    if (supplierRef == 0) {
        messageBox("未選擇供應商.", this);
        searchButton->setFocus();
        return false;
    }
    // Index -1 means the branch box has no selection.
    if (branch->currentIndex() < 0) {
        messageBox("未選擇分行.", this);
        return false;
    }
    return true;
}

// Outside entry mode the finder and the product button hide and both remark boxes are disabled;
// the other header controls keep their state.
void TPOForm::modeShown(bool entry) {
    searchButton->setVisible(entry);
    insertProductButton->setVisible(entry);
    remark->setEnabled(entry);
    remark2->setEnabled(entry);
}
