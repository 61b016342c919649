/*
 * Implements the barcode generator's print canvas on a page document. Bars are added as filled
 * rectangles with no outline, and texts are added as text operations. Text widths are measured
 * with the page's own font metrics.
 */
#include "client/documents/labels/page_barcode_canvas.h"

#include "client/documents/barcode/barcode_painter.h"
#include "client/shell/print/page_renderer.h"

namespace {
QString toQString(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

// The generator gives two corners and the page wants an origin and a size, so (10,5)-(12,40)
// becomes a 2 by 35 rectangle at (10,5).
void PageBarcodeCanvas::fillRect(int x0, int y0, int x1, int y1, BarcodeColor color) {
    document_.addRect(QRectF(x0, y0, x1 - x0, y1 - y0), Qt::NoPen, QBrush(toQColor(color)));
}

double PageBarcodeCanvas::textWidth(const BarcodeFont &font, const std::string &text) {
    return pageFontMetrics(toQFont(font)).horizontalAdvance(toQString(text));
}

void PageBarcodeCanvas::drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                                 BarcodeColor background) {
    document_.add(TextOp{QRectF(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop, toQString(text), toQFont(font),
                         toQColor(font.color), toQColor(background)});
}
