#pragma once
// "詳細報表": the shipments of one product from one branch. Its openers send
// the request and fill the grid; the window prints, exports and sorts it.
#include "client/reports/core/drill_down.h"
#include "client/reports/windows/report_form_base.h"

#include <QDate>

class QLabel;

class TDetailReportForm : public ReportFormBase {
    Q_OBJECT

public:
    explicit TDetailReportForm(QWidget *owner);

    QLabel *title;
    QPushButton *exportButton;

    void printActionExecute();

    // The drill-down of the company and warehouse windows: asks for the
    // shipments through the opener's connection and shows them modally.
    // Nothing opens when there is no shipment (or the request failed, after
    // its message).
    static void showShipments(QWidget *opener, WWWconnection *connection, const ShipmentDrillDown &target,
                              const QDate &from, const QDate &to);
};
