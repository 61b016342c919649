#include "client/documents/stock/stock_list_form.h"

#include "client/documents/stock/stock_form.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/wire/document_forms.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const MasterTable<Stock> adjustments{"Stock", {packStock, unpackStock}, "庫存調整"};

constexpr int cancelColumn = 5;
constexpr int productCodeColumn = 3;
constexpr int productNameColumn = 4;
// Columns wider than this in all print in landscape.
constexpr int portraitWidth = 701;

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
    setWindowState(windowState() | Qt::WindowMaximized);
    // Adjustments have no number of their own: the number box is not shown.
    id->hide();
    for (QLabel *label : searchPanel->findChildren<QLabel *>())
        if (label->buddy() == id) label->hide();
    productId = addTextFilter("productId", "貨品編號", "product.id", true);
    rows().setLastLeftColumn(5);

    updateAction->setText("檢視 F3");
    updateButton->setText("檢視 F3");
    deleteAction->setText("注消 F4");
    deleteButton->setText("注銷 F4");
    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    printButton = makeActionButton(actionPanel, "printButton", printAction);
    printButton->setMinimumSize(100, 36);
    printButton->setAutoDefault(false);
    actionButtons->insertWidget(3, printButton);
    connect(printAction, &QAction::triggered, this, &TStockListForm::printActionExecute);
}

void TStockListForm::chooseBranch(TStockForm &window) const {
    const ClientState &state = clientState();
    int own = -1;
    for (int item = 1; item < branch->count(); ++item) {
        window.branch->addItem(branch->itemText(item));
        if (own < 0 && item - 1 < int(state.branchOids.size()) &&
            state.branchOids[item - 1] == state.currentEmployee.branch)
            own = item - 1;
    }
    if (own < 0) own = branch->currentIndex() <= 0 ? 0 : branch->currentIndex() - 1;
    window.branch->setCurrentIndex(own);
    window.branch->setEnabled(false);
    const int position = window.branch->currentIndex();
    window.pickerBranch = position >= 0 && position < int(state.branchOids.size()) ? state.branchOids[position] : 0;
}

void TStockListForm::insertRecord() {
    if (clientState().branchOids.empty() || branch->count() <= 1) {
        messageBox("請先進入 [進階設定] 設定倉庫.", this);
        return;
    }
    TStockForm window(this);
    window.employee->setText(QString::fromStdString(clientState().employeeDisplayName));
    window.connection = connection;
    chooseBranch(window);
    editLoop(window, [&] {
        Stock record;
        window.getRecord(record);
        record.employee = clientState().currentEmployee.oid;
        record.branch = window.pickerBranch;
        const std::int32_t oid =
            insertMasterRecord(*connection, adjustments.name, record, adjustments.form, adjustments.field);
        if (oid < 0) {
            messageBox("無法加入.", &window);
            return false;
        }
        addStoredRow(oid, window);
        return true;
    });
}

void TStockListForm::addStoredRow(std::int32_t oid, const TStockForm &window) {
    Stock record;
    window.getRecord(record);
    rows().insertRowAt(1, {QString::number(oid), shortDateText(record.transDate), window.branch->currentText(),
                           window.productId->text(), window.productName->text(), "否", window.quantity->text()});
}

void TStockListForm::updateRecord(int row) {
    TStockForm window(this);
    window.saveButton->hide();
    window.connection = connection;
    std::optional<Stock> read;
    if (!requests([&] {
            read = getMasterRecord(*connection, adjustments.name, rowOid(row), adjustments.form);
            if (read) window.showRecord(*read);
        }))
        return;
    if (!read) {
        messageBox("無法更改.", this);
        return;
    }
    window.productId->setText(cellText(row, productCodeColumn));
    window.productName->setText(cellText(row, productNameColumn));
    const ClientState &state = clientState();
    const auto found = std::find(state.branchOids.begin(), state.branchOids.end(), read->branch);
    if (found != state.branchOids.end() && std::size_t(found - state.branchOids.begin()) < state.branchNames.size())
        window.branch->addItem(QString::fromStdString(state.branchNames[std::size_t(found - state.branchOids.begin())]));
    window.branch->setCurrentIndex(0);
    window.exec();
}

void TStockListForm::deleteRecords(const std::vector<int> &selected) {
    const int row = selected.front();
    if (cellText(row, cancelColumn) == "是") return;
    const QString name = cellText(row, productNameColumn);
    if (!yesNoBox("注銷 '" + name + "'?", this)) return;
    std::int32_t status = Refused;
    if (!requests([&] { status = deleteMasterRecord(*connection, adjustments.name, rowOid(row)); })) return;
    if (status == Ok)
        rows().setCell(row, cancelColumn, "是");
    else
        messageBox("無法注銷 '" + name + "'", this);
}

void TStockListForm::printActionExecute() {
    if (rows().rows() <= 1) {
        messageBox("No record.", this);
        return;
    }
    TPrintPreviewForm preview(this);
    preview.setOrientation(rows().totalWidth() > portraitWidth ? QPageLayout::Landscape : QPageLayout::Portrait);
    preview.printTitle(QString::fromStdString(clientState().companyName), windowTitle(), "");
    preview.printGrid(50, 130, *grid, cancelColumn);
    preview.exec();
}
