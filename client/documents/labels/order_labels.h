#pragma once
// Labels for the goods of a purchase order: one label per unit of every line
// whose product is marked for labels, laid out on the stored label sheet from
// a start cell the employee picks, and printed by the label designer used
// without being shown.
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <vector>

#include "client/documents/label_sheet/order_label_plan.h"
#include "common/protocol/www_connection.h"
#include "common/records/settings_records.h"

class QWidget;

struct OrderLabelRun {
    bool started = false;  // a start cell was chosen
    int labels = 0;        // labels laid out
    int pages = 0;         // sheets laid out
    bool printed = false;
    QStringList skipped;   // products left out, with the reason
};

// `choosePrinter` sets up the printer (empty: the print dialog). Messages go
// to `owner`: a sheet that cannot be laid out, and the products left out.
OrderLabelRun printOrderLabels(QWidget *owner, const BarcodeSetup &setup, const std::vector<LabelOrderLine> &lines,
                               const ProductLookup &lookup,
                               const std::function<bool(QPrinter &)> &choosePrinter = {});

// The purchase-order window's "列印條碼": the stored settings and each
// product are read over the connection. Nothing happens when the settings
// cannot be read; a lost connection is reported and ends the run.
OrderLabelRun printPurchaseOrderLabels(QWidget *owner, WWWconnection &connection,
                                       const std::vector<LabelOrderLine> &lines,
                                       const std::function<bool(QPrinter &)> &choosePrinter = {});
