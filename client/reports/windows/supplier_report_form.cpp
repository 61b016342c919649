/*
 * Builds the supplier purchases window: a read-only supplier name with a picker button, a date
 * range starting 30 days back, query, print and close, then the grid. A supplier comes either from
 * the picker, which queries at once, or from showSupplierReport. That function sets the oid and
 * name and queries before the window is shown.
 */
#include "client/reports/windows/supplier_report_form.h"

#include "client/reports/core/print_layout.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/core/supplier_report.h"
#include "client/reports/windows/record_pickers.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSupplierReportForm::TSupplierReportForm(QWidget *owner)
    : ReportFormBase(owner, ReportWindow::supplier, QStringLiteral("供應商入貨報表"), QStringLiteral("supplier.htm")) {
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("供應商:"), this));
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("name"));
    name->setReadOnly(true);
    name->setMinimumWidth(240);
    row->addWidget(name);
    searchButton = makeButton(row, "searchButton", QStringLiteral("選擇供應商"), [this] { searchButtonClick(); });
    // Enabled only if a supplier list window is registered when the form is built.
    searchButton->setEnabled(canPickSupplier());
    row->addSpacing(20);
    addDateRange(row, QDate::currentDate().addDays(-30));
    row->addSpacing(20);
    queryButton = makeButton(row, "queryButton", QStringLiteral("查詢"), [this] { queryButtonClick(); });
    addPrintAction(row, [this] { printActionExecute(); });
    addCloseButton(row);
    row->addStretch(1);
    body->addLayout(row);
    addGrid();
}

void TSupplierReportForm::searchButtonClick() {
    const std::optional<PickedRecord> picked = pickSupplier(this, connection);
    // Cancelling the picker keeps the supplier already chosen.
    if (!picked) return;
    supplierOid = picked->oid;
    name->setText(picked->name);
    queryButtonClick();
}

void TSupplierReportForm::queryButtonClick() {
    // 0 means no supplier: no request is sent and the grid keeps what it held.
    if (supplierOid == 0) {
        messageBox(QStringLiteral("請先選擇供應商."), this);
        return;
    }
    runReport(supplierPurchasesRequest(supplierOid, dateRange()), readSupplierPurchasesReply);
}

void TSupplierReportForm::printActionExecute() {
    // Set to 1 before each print, so the columns after column 1 print right-aligned whatever table
    // is shown.
    lastLeftColumn = 1;
    printReport(windowTitle(), rangeSubtitle(), true);
}

void showSupplierReport(QWidget *owner, WWWconnection *connection, std::int32_t supplierOid,
                        const QString &supplierName) {
    TSupplierReportForm report(owner);
    report.connection = connection;
    report.supplierOid = supplierOid;
    report.name->setText(supplierName);
    // The query runs before exec, so the window opens showing the report, or an empty grid after a
    // failure.
    report.queryButtonClick();
    report.exec();
}
