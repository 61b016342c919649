/*
 * Prints a purchase order's product labels through the label designer. The settings are checked
 * first, then the employee picks a start cell. The order lines are then planned into labels per
 * product, and a hidden designer lays them out from that cell across as many sheets as needed and
 * prints them. Products that cannot be labelled are gathered and listed in one message at the end,
 * whether or not anything was printed.
 */
#include "client/documents/labels/order_labels.h"

#include <QLineEdit>

#include "client/documents/label_sheet/label_grid.h"
#include "client/documents/labels/label_setup_check.h"
#include "client/documents/label_sheet/label_symbology.h"
#include "client/documents/label_requests/label_requests.h"
#include "client/documents/labels/barcode_net_form.h"
#include "client/documents/labels/barcode_start_form.h"
#include "client/shell/print/page_preview.h"
#include "client/shell/modules/request_guard.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"

namespace {

// The size is passed explicitly, so the whole string is converted even if it holds a zero byte.
QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Lays the labels out from the start cell; false when a box of the set-up
// could not be read (message shown).
bool layOut(TBarcodeNetForm &form, const OrderLabelPlan &plan, LabelCursor &cursor) {
    try {
        // beginPreview clears any earlier pages and reads the bar height and symbology; a box that
        // cannot be read raises the error caught below.
        form.beginPreview();
        for (const ProductLabels &product : plan.products) {
            // drawLabel draws from the text boxes, so each product's texts are put into them
            // before its labels are drawn.
            form.barcode->setText(fromUtf8(product.barcode));
            form.string1->setText(fromUtf8(product.name));
            form.string2->setText(fromUtf8(product.description1));
            form.string3->setText(fromUtf8(product.description2));
            for (int i = 0; i < product.count; ++i) {
                const LabelSlot slot = cursor.next();
                PageDocument &sheets = form.GmPreview1->document();
                while (sheets.pageCount() <= slot.page) sheets.newPage();
                form.drawLabel(slot.column, slot.row);
            }
        }
    } catch (const LabelBoxError &error) {
        messageBox(QString::fromStdString(error.what()), &form);
        return false;
    }
    // The preview is refreshed only after every label is drawn.
    form.GmPreview1->refresh();
    return true;
}

// The message box has room for a few lines: the rest are counted.
QString skippedMessage(const QStringList &skipped) {
    // Example: with 7 skipped products, 4 are listed and the message ends with "另有 3 項.".
    constexpr int shown = 4;
    QString message = "下列產品的條碼不能列印:\n" + skipped.mid(0, shown).join("\n");
    if (skipped.size() > shown) message += QString("\n另有 %1 項.").arg(skipped.size() - shown);
    return message;
}

}  // namespace

OrderLabelRun printOrderLabels(QWidget *owner, const BarcodeSetup &setup, const std::vector<LabelOrderLine> &lines,
                               const ProductLookup &lookup, const std::function<bool(QPrinter &)> &choosePrinter) {
    OrderLabelRun run;
    // A record that fails the check shows a message and returns with started still false, before
    // any window opens.
    if (const auto problem = labelSetupProblem(setup)) {
        messageBox(QString("條碼設定有誤, 不能列印條碼: %1").arg(QString::fromStdString(*problem)), owner);
        return run;
    }
    TBarcodeStartForm start(owner);
    start.setSheet(setup.col, setup.row);
    // Cancelling the start form also leaves started false.
    if (start.exec() != mrOk) return run;
    run.started = true;

    // Dereferencing the symbology is sound because labelSetupProblem has already rejected any code
    // it does not know.
    const OrderLabelPlan plan = planOrderLabels(lines, *labelSymbologyType(setup.code), lookup);
    for (const std::string &product : plan.skipped) run.skipped << fromUtf8(product);

    TBarcodeNetForm form(owner);
    if (choosePrinter) form.choosePrinter = choosePrinter;
    form.showSetup(setup);
    // The cursor starts at the picked cell, so the labels skip the used part of the first sheet.
    LabelCursor cursor(setup.col, setup.row, start.firstCellColumn, start.firstCellRow);
    // With no labels planned, or when the layout stops short, nothing is printed, and labels,
    // pages and printed keep their defaults.
    if (plan.labelCount() > 0 && layOut(form, plan, cursor)) {
        run.labels = plan.labelCount();
        run.pages = cursor.pageCount();
        run.printed = form.printActionExecute();
    }
    if (!run.skipped.isEmpty()) messageBox(skippedMessage(run.skipped), owner);
    return run;
}

OrderLabelRun printPurchaseOrderLabels(QWidget *owner, WWWconnection &connection,
                                       const std::vector<LabelOrderLine> &lines,
                                       const std::function<bool(QPrinter &)> &choosePrinter) {
    OrderLabelRun run;
    // The settings and product lookups are requests made inside runRequests; when the settings
    // cannot be read, the default run is returned with started false.
    runRequests(owner, [&] {
        const std::optional<BarcodeSetup> setup = getBarcodeSetup(connection);
        if (!setup) return;
        // The lookup holds the connection by reference and is used only while printOrderLabels
        // runs within this call.
        const ProductLookup lookup = [&connection](std::int32_t oid) { return getLabelProduct(connection, oid); };
        run = printOrderLabels(owner, *setup, lines, lookup, choosePrinter);
    });
    return run;
}
