/*
 * Shows the movements of one product in one warehouse between two dates. A product is picked
 * through the product list window, and picking it runs the query at once. queryButtonClick fetches
 * the movements in the range. If movements after the range end up to now are asked for, it fetches
 * those too to set the closing quantity that movementTable is given. Any failed fetch leaves an
 * empty grid.
 */
#include "client/reports/windows/product_report_form.h"

#include "client/reports/core/movement_report.h"
#include "client/reports/core/print_layout.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/windows/record_pickers.h"
#include "client/reports/windows/report_fetch.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TProductReportForm::TProductReportForm(QWidget *owner)
    : ReportFormBase(owner, ReportWindow::productMovement, QStringLiteral("貨品出入報表"),
                     QStringLiteral("branchReport.htm")) {
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("分店:"), this));
    branch = new QComboBox(this);
    branch->setObjectName(QStringLiteral("branch"));
    branch->setMinimumWidth(120);
    choice->addWidget(branch);
    choice->addSpacing(20);
    choice->addWidget(new QLabel(QStringLiteral("貨品:"), this));
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("name"));
    name->setReadOnly(true);
    name->setMinimumWidth(240);
    choice->addWidget(name);
    searchButton = makeButton(choice, "searchButton", QStringLiteral("選擇貨品"), [this] { searchButtonClick(); });
    // Enabled only if the product list window existed when this window was built.
    searchButton->setEnabled(canPickProduct());
    choice->addSpacing(20);
    // Opens on the last 30 days.
    addDateRange(choice, QDate::currentDate().addDays(-30));
    choice->addStretch(1);
    // The buttons have a row of their own, so that the window fits a
    // 1024-pixel screen.
    auto *buttons = new QHBoxLayout;
    queryButton = makeButton(buttons, "queryButton", QStringLiteral("查詢"), [this] { queryButtonClick(); });
    addPrintAction(buttons, [this] { printActionExecute(); });
    addCloseButton(buttons);
    buttons->addStretch(1);
    body->addLayout(buttons);
    body->addLayout(choice);
    addGrid();
}

void TProductReportForm::searchButtonClick() {
    // The product list is filtered by the warehouse chosen now, so changing the warehouse and
    // picking again shows that warehouse's figures.
    const std::optional<PickedRecord> picked = pickProduct(chosenBranchOid(*branch));
    if (!picked) return;
    productOid = picked->oid;
    name->setText(picked->name);
    queryButtonClick();
}

void TProductReportForm::queryButtonClick() {
    // productOid 0 means no product has been picked yet.
    if (productOid == 0) {
        messageBox(QStringLiteral("請先選擇貨品."), this);
        return;
    }
    lastLeftColumn = 2;
    const std::int32_t warehouse = chosenBranchOid(*branch);
    const DateRange range = dateRange();
    MovementReply inRange;
    if (!fetchReport(this, connection, productMovementRequest(productOid, warehouse, range),
                     [&](WWWconnection &reply) { inRange = readProductMovementReply(reply); })) {
        // An empty grid replaces the old table, so no result is shown under a failed query.
        showEmptyGrid();
        return;
    }
    // The present quantity serves as the closing figure only when laterMovementsRequest yields no
    // request.
    std::int64_t closing = inRange.presentQuantity;
    if (const auto later = laterMovementsRequest(productOid, warehouse, range.to, currentDateTime())) {
        MovementReply afterEnd;
        if (!fetchReport(this, connection, *later,
                         [&](WWWconnection &reply) { afterEnd = readProductMovementReply(reply); })) {
            showEmptyGrid();
            return;
        }
        // With movements after the range end, the closing figure comes from those later movements
        // instead.
        closing = quantityBeforeMovements(afterEnd);
    }
    showTable(movementTable(std::move(inRange), closing));
}

void TProductReportForm::printActionExecute() {
    printReport(branch->currentText() + QStringLiteral(" --- ") + windowTitle(),
                rangeSubtitle(), true);
}
