#pragma once
// "報表": the company-wide reports. Shipment amounts (SO_A) and quantities
// (SO_Q) per product and branch drill down to the shipments of one product
// at one branch; receipts (PO_A) and the stock value of all goods (STOCK).
#include "client/reports/core/report_kinds.h"
#include "client/reports/windows/report_form_base.h"

class QLabel;

class TReportForm : public ReportFormBase {
    Q_OBJECT

public:
    // `reportKind` values of this window.
    static constexpr std::int32_t salesAmountKind = 1;
    static constexpr std::int32_t salesQuantityKind = 2;
    static constexpr std::int32_t purchaseAmountKind = 5;
    static constexpr std::int32_t stockValueKind = 6;

    explicit TReportForm(QWidget *owner);

    QPushButton *soAmountButton;
    QPushButton *soQuantityReport;
    QPushButton *poButton;
    QPushButton *stockReport;
    QPushButton *supplierReport;
    QPushButton *exportButton;
    QLabel *hint;

    void soAmountButtonClick();
    void soQuantityReportClick();
    void poButtonClick();
    void stockReportClick();
    void supplierReportClick();
    void printActionExecute();

    Report shownReport() const { return shown; }

protected:
    void gridDblClickCell(int row, int column) override;

private:
    void runMatrix(Report report, std::int32_t kind, const QString &caption, bool drillsDown);

    Report shown = Report::none;
};
