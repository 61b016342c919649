/*
 * Lists stock adjustments and runs their three actions. insertRecord opens an entry window and
 * sends the adjustment through a DocumentSaving that settles lost replies, then adds the stored
 * adjustment as a row built from the window. updateRecord reads one adjustment from the server
 * into a viewing window, and cancelling sends a Delete with its oid. The column constants index
 * the columns given to the constructor and must move with them.
 */
#include "client/documents/stock/stock_list_form.h"

#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/saving/document_saving.h"
#include "client/documents/stock/stock_form.h"
#include "client/documents/stock/stock_requests.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/lists/search_labels.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/modal_result.h"
#include "common/core/number_text.h"
#include "common/wire/document_forms.h"
#include "common/widgets/small_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The Stock table with its pack and unpack forms, used to read one adjustment whole.
const MasterTable<Stock> adjustments{"Stock", {packStock, unpackStock}, "庫存調整"};

constexpr int cancelColumn = 5;
constexpr int productCodeColumn = 3;
constexpr int productNameColumn = 4;

}  // namespace

TStockListForm::TStockListForm(QWidget *owner)
    : DocumentListWindow(owner, "庫存調整列表", "client_help/setting.htm", "Stock", "",
                         {{"ID", StringGridModel::keyColumnWidth},
                          {"日期", 80},
                          {"倉庫", 100},
                          {"貨品編號", 80},
                          {"貨品名稱", 340},
                          {"注銷", 50},
                          {"數量", 60}}) {
    setObjectName("TStockListForm");
    maximise(this);
    // Adjustments have no number of their own: the number box is not shown.
    id->hide();
    // The label is hidden through its buddy link, since hiding the box alone would leave its label
    // showing.
    for (QLabel *label : searchPanel->findChildren<QLabel *>())
        if (label->buddy() == id) label->hide();
    relabelSearchField(searchPanel, fromDate, "採購日期由");
    relabelSearchField(searchPanel, branch, "分店:");
    productId = addTextFilter("productId", "貨品編號", "product.id", true);
    rows().setLastLeftColumn(cancelColumn);
    printLastLeftColumn = cancelColumn;
    printsCompanyName = true;
    deleteButton->setText("注銷 F4");
}

void TStockListForm::insertRecord() {
    // A new adjustment needs a branch: the filter must hold more than its first entry.
    if (clientState().branchOids.empty() || branch->count() <= 1) {
        messageBox("請先進入 [進階設定] 設定倉庫.", this);
        return;
    }
    TStockForm window(this);
    window.employee->setText(QString::fromStdString(clientState().employeeDisplayName));
    window.connection = connection;
    window.pickerBranch = fillNewDocumentBranch(window.branch, *branch);
    // A list of every branch leaves the branch to the employee.
    window.branch->setEnabled(branch->currentIndex() == 0);
    // An adjustment cannot be changed: edits that missed a stored one go in
    // a new adjustment.
    DocumentSaving saving(this, *connection, "之後的修改沒有儲存, 如有差額, 請以新存貨調整輸入.");
    const auto windowAdjustment = [&] {
        Stock record;
        window.getRecord(record);
        // The employee and branch come from the session and the window's picker branch, not from
        // fields the window shows.
        record.employee = clientState().currentEmployee.oid;
        record.branch = window.pickerBranch;
        return record;
    };
    window.beforeLeaving = saving.closeGuard(refreshWhileOpen());
    while (window.exec() == mrOk) {
        const Stock record = windowAdjustment();
        AdjustmentSaved saved;
        const SaveStep step = saving.save([&] { saved = insertAdjustment(*connection, record); },
                                          [&, record] { return windowAdjustment() == record; });
        // SaveStep::again reopens the window as it was.
        if (step == SaveStep::again) continue;
        if (step == SaveStep::foundStored) {
            // The list shows the adjustment as the server holds it now.
            refreshShowing(saving.found().oid);
            return;
        }
        // A refusal reopens the window after showing the server's reason, so the employee can
        // correct the entries and send again.
        if (!saved.stored()) {
            messageBox(saved.refusal, &window);
            continue;
        }
        // The row is built from what the window sent, with no read back.
        addStoredRow(saved.oid, window);
        return;
    }
    // This is reached when the window was closed without a save going through; the close guard may
    // still have found the lost save stored.
    if (saving.foundWhenClosed()) refreshShowing(saving.found().oid);
}

void TStockListForm::addStoredRow(std::int32_t oid, const TStockForm &window) {
    Stock record;
    window.getRecord(record);
    showStoredRow({QString::number(oid), shortDateText(record.transDate), window.branch->currentText(),
                   window.productId->text(), window.productName->text(), "否",
                   QString::fromStdString(formatNumber(record.quantity, true, -1))});
}

void TStockListForm::updateRecord(int row) {
    TStockForm window(this);
    // The save button is hidden before anything else, so the window opens in viewing mode.
    window.saveButton->hide();
    window.connection = connection;
    std::optional<Stock> read;
    if (!readWhole(
            [&] {
                read = getMasterRecord(*connection, adjustments.name, rowOid(row), adjustments.form);
                if (read) window.showRecord(*read);
                return read.has_value();
            },
            "無法更改."))
        return;
    // The product's code and name come from the list row, since showRecord sets only its
    // reference.
    window.productId->setText(cellText(row, productCodeColumn));
    window.productName->setText(cellText(row, productNameColumn));
    showDocumentBranch(window.branch, *branch, read->branch);
    if (read->cancel) window.showCancelled();
    window.exec();
}

void TStockListForm::deleteRecords(const std::vector<int> &selected) {
    // Only the first selected row is cancelled.
    const int row = selected.front();
    const QString name = cellText(row, productNameColumn);
    cancelRow(row, cancelColumn, "注銷 '" + name + "'?", "無法注銷 '" + name + "'");
}

// An adjustment is cancelled without the employee.
StatusReply TStockListForm::sendCancel(std::int32_t oid) {
    ClientRequest request(Delete, adjustments.name);
    request.putInt32(oid);
    return replyStatusAndReason(*connection, request);
}
