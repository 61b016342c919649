#include "client/documents/sales/so_list_form.h"

#include "client/documents/sales/so_form.h"
#include "client/documents/sales_logic/sales_order_requests.h"
#include "client/documents/saving/document_saving.h"
#include "client/documents/saving/read_back.h"
#include "client/shell/listlogic/date_range.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/modules/module_rules.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_text.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"
#include "common/widgets/small_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace ListColumn {
constexpr int date = 1;
constexpr int number = 2;
constexpr int customer = 3;
constexpr int cancelled = 4;
constexpr int remark = 5;
} // namespace ListColumn

// The short date, a blank and the time of day ("2026/12/13 09:05").
QString dateAndTime(dbDateTime stamp) {
    return QString::fromStdString(dateMinuteText(stamp));
}

// The updating employee may save the orders they open.
bool mayChangeOrders() { return hasRight(clientState().currentEmployee.updatePermission, 4); }

// The order the window holds, as a save sends it: over `order` (a new one
// or the one read), by this program's employee.
SO windowOrder(const TSOForm &form, SO order) {
    form.getRecord(order);
    order.employee = clientState().currentEmployee.oid;
    return order;
}

SO newOrder(const TSOForm &form, std::int32_t branchOid) {
    SO order;
    order.branch = branchOid;
    return windowOrder(form, order);
}

} // namespace

TSOListForm::TSOListForm(QWidget *owner)
    : DocumentListWindow(owner, "出貨列表", "client_help/so.htm", "SO", "出貨編號",
                         {{"ID", 1},
                          {"日期", 140},  // wide enough for the date and the time
                          {"出貨編號", 80},
                          {"客戶", 200},
                          {"注銷", 50},
                          {"備注", 100},
                          {"數量", 60},
                          {"總金額", 100}}) {
    const dbDateTime now = currentDateTime();
    fromDate->setDate(QDateTime::fromSecsSinceEpoch(now).date());
    toDate->setDate(QDateTime::fromSecsSinceEpoch(now).date());
    customer = addTextFilter("customer", "客戶名稱", "customer.name", false, "customer");
    remark = addTextFilter("remark", "備註:", "remark", false);
    numberPrefixField = "branch.so";
    rows().setLastLeftColumn(ListColumn::remark);
    printLastLeftColumn = ListColumn::remark;
    maximise(this);

    auto *hint = new QLabel("說明: 出貨編號尋找請輸入數字或分店字頭加數字", actionPanel);
    actionButtons->insertWidget(actionButtons->indexOf(printButton) + 1, hint);
}

QString TSOListForm::listedDate(dbDateTime date) const { return dateAndTime(date); }

QString TSOListForm::rowNumber(int row) const { return cellText(row, ListColumn::number); }

void TSOListForm::insertRecord() {
    if (branch->count() <= 1) {
        messageBox("請先進入 [進階設定] 設定倉庫.", this);
        return;
    }
    TSOForm form(this);
    form.connection = connection;
    form.employee->setText(QString::fromStdString(clientState().employeeDisplayName));
    const std::int32_t branchOid = form.lockNewOrderBranch(*branch);
    DocumentSaving saving(this, *connection);
    form.beforeLeaving = saving.closeGuard(refreshWhileOpen());
    while (form.exec() == mrOk)
        if (storeNewOrder(form, branchOid, saving)) return;
    if (saving.foundWhenClosed()) refreshShowing(saving.found().oid);
}

bool TSOListForm::storeNewOrder(TSOForm &form, std::int32_t branchOid, DocumentSaving &saving) {
    const SO order = newOrder(form, branchOid);
    const std::vector<SItem> lines = form.saleLines();
    SalesOrderReply reply;
    const SaveStep step =
        saving.save([&] { reply = insertSalesOrder(*connection, order, lines); },
                    [&form, branchOid, order, lines] { return newOrder(form, branchOid) == order && form.saleLines() == lines; });
    if (step == SaveStep::again) return false;
    if (step == SaveStep::foundStored) {
        showFoundOrder(form, saving.found().oid, QString::fromStdString(saving.found().number));
        return true;
    }
    if (!reply.stored) {
        messageBox(QString::fromStdString(reply.refusal), &form);
        return false;
    }
    const QString number = QString::fromStdString(reply.stored->number);
    // The server costs each line as it posts it: the window and the row show
    // the costs it stored, which another till's purchase may have moved since
    // the window looked them up.
    const bool readBack = runRequests(&form, [&] { form.loadItems(reply.stored->oid); });
    showStoredRow({QString::number(reply.stored->oid), dateAndTime(reply.stored->transDate), number,
                   form.customer->text(), "否", form.remark->text(), form.totalQuantity->text(),
                   form.totalAmount->text()});
    if (!readBack) return true;
    form.showSaved(number);
    form.exec();
    return true;
}

void TSOListForm::showFoundOrder(TSOForm &form, std::int32_t oid, const QString &number) {
    refreshShowing(oid);
    if (!readBackDocument<SO>(
            this, [&] { return getSalesOrder(*connection, oid); },
            [&](const SO &stored) {
                // A walk-in sale names no customer, whoever the window names.
                form.clearCustomer();
                form.showRecord(stored);
                form.loadItems(oid);
                if (stored.cancel) form.showCancelled();
            }))
        return;
    form.showSaved(number);
    form.exec();
}

void TSOListForm::updateRecord(int row) {
    TSOForm form(this);
    form.connection = connection;
    form.setEntryMode(mayChangeOrders());
    std::optional<SO> read;
    if (!readWhole(
            [&] {
                read = getSalesOrder(*connection, rowOid(row));
                if (!read) return false;
                form.showRecord(*read);
                form.loadItems(read->oid);
                return true;
            },
            "無法檢視."))
        return;
    form.showOrderBranch(*branch, read->branch);
    form.id->setText(rowNumber(row));
    if (read->cancel) form.showCancelled();
    // A lost connection brings the order back as it was edited; the next
    // save first asks the server whether the change in doubt went in.
    DocumentSaving saving(this, *connection);
    form.beforeLeaving = saving.closeGuard(refreshWhileOpen());
    while (form.exec() == mrOk)
        if (storeChangedOrder(form, *read, saving)) return;
    if (saving.foundWhenClosed()) refreshShowing(read->oid);
}

bool TSOListForm::storeChangedOrder(TSOForm &form, const SO &read, DocumentSaving &saving) {
    const SO order = windowOrder(form, read);
    const std::vector<SItem> lines = form.saleLines();
    std::optional<std::string> refusal;
    const SaveStep step = saving.save(
        [&] { refusal = updateSalesOrder(*connection, read.oid, order, lines); },
        [&form, read, order, lines] { return windowOrder(form, read) == order && form.saleLines() == lines; },
        form.continuedLines());
    if (step == SaveStep::again) return false;
    if (step == SaveStep::foundStored) {
        // The row shows what the server holds now, not the edits made since.
        refreshShowing(read.oid);
        return true;
    }
    if (refusal) {
        messageBox(QString::fromStdString(*refusal), &form);
        return false;
    }
    // The server costs a changed line afresh: the row shows the total it stored.
    refreshShowing(read.oid);
    return true;
}

void TSOListForm::deleteRecords(const std::vector<int> &selected) {
    const int row = selected.front();
    const QString number = rowNumber(row);
    cancelRow(row, ListColumn::cancelled, "注消出貨編號'" + number + "'?", "無法注消出貨編號'" + number + "'");
}
