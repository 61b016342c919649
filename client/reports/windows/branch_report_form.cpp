/*
 * Shows one warehouse's reports in a grid. Each report button calls begin, which records the
 * report, its kind, the last left-aligned column, the caption and the warehouse name. It then runs
 * the request and reply reader for that report. The recorded report later picks the print
 * subtitle, and together with the recorded warehouse it drives the drill-down into
 * TDetailReportForm on a double click. The product movements window is opened here directly. The
 * stock take is reached only through an opener that is registered at run time.
 */
#include "client/reports/windows/branch_report_form.h"

#include "client/reports/core/branch_reports.h"
#include "client/reports/core/drill_down.h"
#include "client/reports/core/print_layout.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/windows/detail_report_form.h"
#include "client/reports/windows/product_report_form.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A function-local static, so registering works whatever order statics are set up in. It stays
// empty until registerStockTakeOpener is called.
StockTakeOpener &stockTakeOpener() {
    static StockTakeOpener opener;
    return opener;
}

}  // namespace

void registerStockTakeOpener(StockTakeOpener opener) { stockTakeOpener() = std::move(opener); }

void copyWarehouseChoice(const QComboBox &from, QComboBox &to) {
    // Clears first, so calling this again does not append the items twice.
    to.clear();
    for (int i = 0; i < from.count(); ++i) to.addItem(from.itemText(i));
    // The index is set after the items exist; setting it earlier would have nothing to select.
    to.setCurrentIndex(from.currentIndex());
    to.setEnabled(from.isEnabled());
}

TBranchReportForm::TBranchReportForm(QWidget *owner)
    : ReportFormBase(owner, ReportWindow::branch, QStringLiteral("倉庫報表"), QStringLiteral("branchReport.htm")) {
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("倉庫:"), this));
    branch = new QComboBox(this);
    branch->setObjectName(QStringLiteral("branch"));
    branch->setMinimumWidth(120);
    choice->addWidget(branch);
    choice->addSpacing(20);
    addDateRange(choice, QDate::currentDate());
    hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->hide();
    choice->addSpacing(20);
    choice->addWidget(hint);
    choice->addStretch(1);

    auto *buttons = new QHBoxLayout;
    soAmountButton = makeButton(buttons, "soAmountButton", QStringLiteral("出貨報表"), [this] { soAmountButtonClick(); });
    noActionButton = makeButton(buttons, "noActionButton", QStringLiteral("無交易貨"), [this] { noActionButtonClick(); });
    stockReport = makeButton(buttons, "stockReport", QStringLiteral("存貨報表"), [this] { stockReportClick(); });
    lackProductReport =
        makeButton(buttons, "lackProductReport", QStringLiteral("缺貨報表"), [this] { lackProductReportClick(); });
    lackProductReport->setToolTip(QStringLiteral("缺貨報表"));
    productReport = makeButton(buttons, "productReport", QStringLiteral("貨品出入"), [this] { productReportClick(); });
    stockButton = makeButton(buttons, "stockButton", QStringLiteral("貨品盤點"), [this] { stockButtonClick(); });
    // Checked once, when the window is built: registering later does not enable the button in
    // windows that already exist.
    stockButton->setEnabled(static_cast<bool>(stockTakeOpener()));
    buttons->addSpacing(20);
    exportButton = makeButton(buttons, "exportButton", QStringLiteral("輸出"), [this] { exportActionExecute(); });
    printButton = makeButton(buttons, "printButton", QStringLiteral("列印"), [this] { printActionExecute(); });
    addCloseButton(buttons);
    buttons->addStretch(1);

    // The buttons row sits above the warehouse and date row.
    body->addLayout(buttons);
    body->addLayout(choice);
    addGrid();
}

std::int32_t TBranchReportForm::warehouseOid() const { return chosenBranchOid(*branch); }

void TBranchReportForm::begin(Report report, std::int32_t kind, std::int32_t lastLeft, const QString &caption) {
    shown = report;
    reportKind = kind;
    lastLeftColumn = lastLeft;
    setWindowTitle(caption);
    // The warehouse name is kept as it was when the report ran, so a drill-down stays on that
    // warehouse after the combo is changed.
    reportWarehouse = branch->currentText();
    hint->setText(QStringLiteral("連按數值兩下可查看詳細報表."));
    // The double-click hint is shown only with the sales report, the only one of these reports
    // with a drill-down.
    hint->setVisible(report == Report::branchSales);
}

void TBranchReportForm::soAmountButtonClick() {
    begin(Report::branchSales, salesKind, 1, QStringLiteral("出貨報表"));
    runReport(branchSalesRequest(warehouseOid(), dateRange()), readBranchSalesReply);
}

void TBranchReportForm::stockReportClick() {
    begin(Report::branchStock, stockKind, 3, QStringLiteral("存貨報表"));
    runReport(branchStockRequest(warehouseOid()), readBranchStockReply);
}

void TBranchReportForm::lackProductReportClick() {
    begin(Report::branchLack, stockKind, 4, QStringLiteral("缺貨報表"));
    runReport(branchLackRequest(warehouseOid()), readBranchLackReply);
}

void TBranchReportForm::noActionButtonClick() {
    // Asked first: a cancelled question leaves the window as it was.
    QString text = shortDate(QDate::currentDate().addDays(-30));
    std::optional<QDate> since;
    while (!since) {
        if (!inputBox(QStringLiteral("輸入在那日期前沒有出貨, 調查和入貨的貨品:"), text, this)) return;
        since = readShortDate(text);
        if (!since) messageBox(QStringLiteral("日期不正確, 請按 ") + shortDateFormat() + QStringLiteral(" 輸入."), this);
    }
    begin(Report::idleStock, idleKind, 2, QStringLiteral("無交易貨品報表"));
    // The subtitle is set here, from the text as typed, because printActionExecute keeps it for
    // this report.
    subtitle = QStringLiteral("日期: ") + text;
    runReport(idleStockRequest(warehouseOid(), dayStartStamp(*since)), readIdleStockReply);
}

void TBranchReportForm::productReportClick() {
    TProductReportForm movements(this);
    movements.connection = connection;
    copyWarehouseChoice(*branch, *movements.branch);
    movements.exec();
}

void TBranchReportForm::stockButtonClick() {
    if (stockTakeOpener()) stockTakeOpener()(this, connection, *branch);
}

void TBranchReportForm::printActionExecute() {
    // Stock and lack reports are dated today at print time. The idle report keeps its own
    // subtitle, and every other report gets the date range.
    if (shown == Report::branchStock || shown == Report::branchLack)
        subtitle = QStringLiteral("截至 ") + shortDate(QDate::currentDate());
    else if (shown != Report::idleStock)
        subtitle = rangeSubtitle();
    printReport(branch->currentText() + QStringLiteral(" --- ") + windowTitle(), subtitle, true);
}

void TBranchReportForm::gridDblClickCell(int row, int) {
    const auto target = branchDrillDown(table(), shown, row, reportWarehouse.toStdString());
    // No target means the cell has nothing to drill into.
    if (!target) return;
    TDetailReportForm::showShipments(this, connection, *target, reportFrom, reportTo);
}
