/*
 * Fetches and shows the shipments of one product from one branch, opened modally by showShipments.
 * The constructor only builds the title label, the export, print and close buttons, and the grid.
 * showShipments sends the request through the opener's connection and fills a local window before
 * it runs. Printing uses the window title and the date-range label.
 */
#include "client/reports/windows/detail_report_form.h"

#include "client/reports/core/detail_report.h"
#include "client/reports/core/print_layout.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/windows/report_fetch.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDetailReportForm::TDetailReportForm(QWidget *owner)
    : ReportFormBase(owner, ReportWindow::detail, QStringLiteral("詳細報表"), QStringLiteral("branchReport.htm")) {
    auto *buttons = new QHBoxLayout;
    title = new QLabel(this);
    title->setObjectName(QStringLiteral("title"));
    buttons->addWidget(title);
    buttons->addSpacing(20);
    exportButton = makeButton(buttons, "exportButton", QStringLiteral("輸出"), [this] { exportActionExecute(); });
    exportButton->setToolTip(QStringLiteral("輸出資料"));
    addPrintAction(buttons, [this] { printActionExecute(); });
    addCloseButton(buttons);
    buttons->addStretch(1);
    body->addLayout(buttons);
    addGrid();
}

void TDetailReportForm::printActionExecute() { printReport(windowTitle(), title->text(), false); }

void TDetailReportForm::showShipments(QWidget *opener, WWWconnection *connection, const ShipmentDrillDown &target,
                                      const QDate &from, const QDate &to) {
    std::optional<ReportTable> shipments;
    // The stamps cover the whole of both days, from the start of `from` to the end of `to`.
    const DateRange range{dayStartStamp(from), dayEndStamp(to)};
    // A failed fetch returns before a window exists.
    if (!fetchReport(opener, connection, productSalesRequest(range, target.branchName, target.productKey),
                     [&](WWWconnection &reply) { shipments = readProductSalesReply(reply); }))
        return;
    // An empty optional means no shipment, so no window is opened.
    if (!shipments) return;
    TDetailReportForm detail(opener);
    detail.setWindowTitle(QString::fromStdString(detailCaption(target)));
    detail.title->setText(QString::fromStdString(spacedRangeTitle(from, to)));
    detail.showTable(std::move(*shipments));
    // Runs modally; the window is a local and is destroyed when it closes.
    detail.exec();
}
