/*
 * Builds the company report window: a button row for shipment amounts, shipment quantities,
 * receipts and stock, then a date range with a drill-down hint, then the grid. Each report button
 * sets `shown`, its `reportKind` and `lastLeftColumn`, retitles the window and lets the base class
 * run the request. The three per-branch reports share runMatrix. A double-click goes through
 * companyDrillDown to one product at one branch and opens its shipments for the dates the report
 * was run with. The supplier button opens the supplier report modally over this window.
 */
#include "client/reports/windows/report_form.h"

#include "client/reports/core/company_reports.h"
#include "client/reports/core/drill_down.h"
#include "client/reports/core/print_layout.h"
#include "client/reports/core/reply_fields.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/windows/detail_report_form.h"
#include "client/reports/windows/supplier_report_form.h"
#include "common/protocol/protocol_error.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString drillDownHint = QStringLiteral("連按數值兩下可查看詳細報表.");

}  // namespace

TReportForm::TReportForm(QWidget *owner)
    : ReportFormBase(owner, ReportWindow::company, QStringLiteral("報表"), QStringLiteral("setting.htm")) {
    auto *dates = new QHBoxLayout;
    // Both pickers start on today.
    addDateRange(dates, QDate::currentDate());
    // The hint starts hidden; runMatrix shows it only for the reports that drill down.
    hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->hide();
    dates->addSpacing(20);
    dates->addWidget(hint);
    dates->addStretch(1);

    auto *buttons = new QHBoxLayout;
    soAmountButton = makeButton(buttons, "soAmountButton", QStringLiteral("出貨成本"), [this] { soAmountButtonClick(); });
    soQuantityReport =
        makeButton(buttons, "soQuantityReport", QStringLiteral("出貨數量"), [this] { soQuantityReportClick(); });
    poButton = makeButton(buttons, "poButton", QStringLiteral("入貨報表"), [this] { poButtonClick(); });
    poButton->setToolTip(QStringLiteral("貨品採購報表"));
    stockReport = makeButton(buttons, "stockReport", QStringLiteral("存貨報表"), [this] { stockReportClick(); });
    supplierReport =
        makeButton(buttons, "supplierReport", QStringLiteral("供應商入貨"), [this] { supplierReportClick(); });
    supplierReport->setToolTip(QStringLiteral("供應商採購報表"));
    buttons->addSpacing(20);
    exportButton = makeButton(buttons, "exportButton", QStringLiteral("輸出"), [this] { exportActionExecute(); });
    exportButton->setToolTip(QStringLiteral("輸出資料"));
    printButton = makeButton(buttons, "printButton", QStringLiteral("列印"), [this] { printActionExecute(); });
    printButton->setToolTip(QStringLiteral("列印輸出"));
    addCloseButton(buttons);
    buttons->addStretch(1);

    // Buttons above dates, and the grid added last, so the grid takes the remaining height.
    body->addLayout(buttons);
    body->addLayout(dates);
    addGrid();
}

// `shown` is set before the request, so even after a failure it names the report last asked for,
// and double-clicks are mapped by it.
void TReportForm::runMatrix(Report report, std::int32_t kind, const QString &caption, bool drillsDown) {
    shown = report;
    reportKind = kind;
    // This value shapes the empty grid a failed request shows; a reply that is read replaces it
    // with the table's own value in showTable.
    lastLeftColumn = 1;
    setWindowTitle(caption);
    hint->setText(drillDownHint);
    hint->setVisible(drillsDown);
    // The reader carries `report` into readMatrixReply together with the reply.
    runReport(matrixRequest(report, dateRange()), [report](WWWconnection &reply) { return readMatrixReply(reply, report); });
}

void TReportForm::soAmountButtonClick() {
    runMatrix(Report::salesAmount, salesAmountKind, QStringLiteral("出貨金額報表"), true);
}

void TReportForm::soQuantityReportClick() {
    runMatrix(Report::salesQuantity, salesQuantityKind, QStringLiteral("出貨數量報表"), true);
}

void TReportForm::poButtonClick() {
    runMatrix(Report::purchaseAmount, purchaseAmountKind, QStringLiteral("入貨數量報表"), false);
}

// The stock request takes no date range and has no drill-down, so the hint is hidden.
void TReportForm::stockReportClick() {
    shown = Report::stockValue;
    reportKind = stockValueKind;
    lastLeftColumn = 1;
    setWindowTitle(QStringLiteral("存貨報表"));
    hint->hide();
    runReport(stockValueRequest(), [](WWWconnection &reply) {
        // A reply that does not inflate is not understood: a lost connection.
        if (!inflateReply(reply)) throw MalformedMessage("stock report reply does not inflate");
        return readStockValueReply(reply);
    });
}

// The supplier window gets this window's connection and runs modally; this window's grid and state
// are left as they were.
void TReportForm::supplierReportClick() {
    TSupplierReportForm supplier(this);
    supplier.connection = connection;
    supplier.exec();
}

void TReportForm::printActionExecute() {
    printReport(windowTitle(), rangeSubtitle(), true);
}

// `row` counts the header as 0. companyDrillDown gives nothing for a cell without detail, and then
// nothing opens.
void TReportForm::gridDblClickCell(int row, int column) {
    const auto target = companyDrillDown(table(), shown, row, column);
    if (!target) return;
    // reportFrom and reportTo are the dates the grid's report was run with, not the pickers'
    // present dates.
    TDetailReportForm::showShipments(this, connection, *target, reportFrom, reportTo);
}
