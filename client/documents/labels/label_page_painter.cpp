/*
 * Draws laid-out label pages with a QPainter in units of 1/96 inch, scaled by one factor to
 * screen, printer or PDF pixels, and prints them. Each label is drawn as its optional barcode
 * followed by its text lines. labelPageSize turns a paper index from the paper list, or a custom
 * size in millimetres, into a QPageSize.
 */
#include "client/documents/labels/label_page_painter.h"

#include <QFontMetricsF>
#include <QPrinter>

#include "client/documents/barcode/barcode_painter.h"
#include "client/documents/label_sheet/label_paper.h"
#include "common/barcode/barcode.h"
#include "common/barcode/barcode_error.h"

namespace {

// A new generator is set up for each label, so no setting carries over from one label to the next.
void drawBarcode(QPainter &painter, const LabelBarcode &label, double scale) {
    TBarcode barcode;
    barcode.SetModul(1);
    barcode.SetRatio(2);
    barcode.SetShowTextPosition(TShowTextPosition::stpBottomCenter);
    barcode.SetTyp(label.type);
    barcode.SetHeight(label.height);
    barcode.SetShowText(label.showText ? TBarcodeOption::bcoCode : TBarcodeOption::bcoNone);
    barcode.SetShowTextFont(label.font);
    barcode.SetText(label.text);
    barcode.SetLeft(label.left);
    barcode.SetTop(label.top);
    QtBarcodePrintCanvas canvas(painter, scale);
    // The barcode is drawn through a print canvas that takes the scale.
    try {
        barcode.DrawBarcode(canvas);
    } catch (const BarcodeError &) {
        // A text the symbology cannot encode: the label keeps its text lines.
    }
}

void drawLine(QPainter &painter, const LabelTextLine &line, double scale) {
    painter.save();
    // Scaling the painter turns font pixel sizes and positions given in 1/96 inch into device
    // pixels.
    painter.scale(scale, scale);
    painter.setFont(line.font);
    painter.setPen(line.color);
    // drawText places text by its baseline, while line.y is the top of the text, so the font's
    // ascent is added.
    painter.drawText(QPointF(line.x, line.y + QFontMetricsF(line.font).ascent()), line.text);
    painter.restore();
}

}  // namespace

void paintLabelPage(QPainter &painter, const LabelPage &page, double devicePixelsPerUnit) {
    for (const PlacedLabel &label : page.labels) {
        if (label.barcode) drawBarcode(painter, *label.barcode, devicePixelsPerUnit);
        for (const LabelTextLine &line : label.lines) drawLine(painter, line, devicePixelsPerUnit);
    }
}

bool printLabelPages(QPrinter &printer, const LabelPages &pages, int copies) {
    // A full-page printer puts the painter's origin at the paper's corner, which is where the
    // labels' positions are measured from.
    printer.setFullPage(true);
    printer.setPageSize(pages.paper);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Example: a 600 dpi printer gives 600/96 = 6.25 device pixels per unit.
    const double scale = printer.resolution() / 96.0;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (const LabelPage &page : pages.pages) {
            // A new page is begun before every page except the first, including the pages between
            // copies, so no blank sheet is fed first.
            if (!first) printer.newPage();
            first = false;
            paintLabelPage(painter, page, scale);
        }
    }
    return painter.end();
}

QPageSize labelPageSize(int paperIndex, double width, double height) {
    static const QPageSize::PageSizeId ids[customPaperIndex] = {
        QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6,
        QPageSize::B5, QPageSize::C5E, QPageSize::Letter, QPageSize::Legal,
    };
    if (paperIndex >= 0 && paperIndex < customPaperIndex) return QPageSize(ids[paperIndex]);
    // ExactMatch keeps Qt from swapping the custom size for a nearby standard paper.
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
