#pragma once
// "供應商入貨報表": the goods received from one supplier between two dates,
// per product, with the present stock and a suggested order (SUPPLIER).
#include "client/reports/windows/report_form_base.h"

class QLineEdit;

class TSupplierReportForm : public ReportFormBase {
    Q_OBJECT

public:
    explicit TSupplierReportForm(QWidget *owner);

    // The chosen supplier; 0 = none.
    std::int32_t supplierOid = 0;

    QLineEdit *name;
    QPushButton *searchButton;
    QPushButton *queryButton;

    void searchButtonClick();
    void queryButtonClick();
    void printActionExecute();
};

// The supplier list's "供應商採購": the report of that supplier, run at once
// and shown modally over `owner`.
void showSupplierReport(QWidget *owner, WWWconnection *connection, std::int32_t supplierOid,
                        const QString &supplierName);
