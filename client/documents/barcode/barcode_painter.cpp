#include "client/documents/barcode/barcode_painter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPolygon>

namespace {

QString toQString(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Text on an opaque box, its top-left corner at (x, y).
template <class Metrics, class Rect>
void drawBoxedText(QPainter &painter, int x, int y, const std::string &text, const BarcodeFont &font,
                   BarcodeColor background) {
    const QFont qfont = toQFont(font);
    const QString qtext = toQString(text);
    const Metrics metrics(qfont);
    painter.setFont(qfont);
    painter.fillRect(Rect(x, y, metrics.horizontalAdvance(qtext), metrics.height()), toQColor(background));
    painter.setPen(toQColor(font.color));
    painter.drawText(QPointF(x, y + metrics.ascent()), qtext);
}

}  // namespace

QColor toQColor(BarcodeColor color) {
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

QFont toQFont(const BarcodeFont &font) {
    QFont qfont(QString::fromStdString(font.family));
    // Both height conventions map to a pixel size; 0 means "default size".
    qfont.setPixelSize(font.height == 0 ? 11 : std::abs(font.height));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    return qfont;
}

void QtBarcodeScreenCanvas::saveState() {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void QtBarcodeScreenCanvas::restoreState() { painter_.restore(); }

void QtBarcodeScreenCanvas::fillPolygon(const std::array<BarcodePoint, 4> &corners, BarcodeColor color) {
    // Aliased polygon with a one-pixel pen of the fill colour: the corners
    // are covered inclusively, as the generator's element geometry assumes.
    QPolygon polygon;
    for (const BarcodePoint &corner : corners)
        polygon << QPoint(corner.x, corner.y);
    const QColor qcolor = toQColor(color);
    painter_.setPen(QPen(qcolor, 1));
    painter_.setBrush(qcolor);
    painter_.drawPolygon(polygon);
}

int QtBarcodeScreenCanvas::textWidth(const BarcodeFont &font, const std::string &text) {
    return QFontMetrics(toQFont(font)).horizontalAdvance(toQString(text));
}

void QtBarcodeScreenCanvas::drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                                     BarcodeColor background) {
    drawBoxedText<QFontMetrics, QRect>(painter_, x, y, text, font, background);
}

QtBarcodePrintCanvas::QtBarcodePrintCanvas(QPainter &painter, double devicePixelsPerUnit)
    : painter_(painter), scale_(devicePixelsPerUnit) {
    if (scale_ <= 0.0) {
        const QPaintDevice *device = painter_.device();
        scale_ = device ? device->logicalDpiX() / 96.0 : 1.0;
    }
}

void QtBarcodePrintCanvas::saveState() {
    painter_.save();
    painter_.scale(scale_, scale_);
}

void QtBarcodePrintCanvas::restoreState() { painter_.restore(); }

void QtBarcodePrintCanvas::fillRect(int x0, int y0, int x1, int y1, BarcodeColor color) {
    painter_.fillRect(QRectF(x0, y0, x1 - x0, y1 - y0), toQColor(color));
}

double QtBarcodePrintCanvas::textWidth(const BarcodeFont &font, const std::string &text) {
    // Pixel-sized fonts measure the same in every resolution: the width is
    // already in 1/96 inch, the painter's unit here.
    return QFontMetricsF(toQFont(font)).horizontalAdvance(toQString(text));
}

void QtBarcodePrintCanvas::drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                                    BarcodeColor background) {
    drawBoxedText<QFontMetricsF, QRectF>(painter_, x, y, text, font, background);
}
