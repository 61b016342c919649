#pragma once
// "貨品出入報表": every movement of one product in one warehouse between two
// dates, in time order, with the warehouse's quantity after each one.
#include "client/reports/windows/report_form_base.h"

class QComboBox;
class QLineEdit;

class TProductReportForm : public ReportFormBase {
    Q_OBJECT

public:
    explicit TProductReportForm(QWidget *owner);

    // The chosen product; 0 = none.
    std::int32_t productOid = 0;

    QComboBox *branch;
    QLineEdit *name;
    QPushButton *searchButton;
    QPushButton *queryButton;

    void searchButtonClick();
    void queryButtonClick();
    void printActionExecute();
};
