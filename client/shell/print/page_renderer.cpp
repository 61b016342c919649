#include "client/shell/print/page_renderer.h"

#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// A font whose point size, drawn through a painter scaled from 1/96-inch
// units to the device, comes out at the size it asks for.
QFont deviceFont(const QFont &font, const QPaintDevice *device)
{
    if (font.pointSizeF() <= 0 || !device)
        return font;
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * pixelsPerInch / device->logicalDpiY());
    return scaled;
}

struct OpPainter {
    QPainter &painter;

    void operator()(const TextOp &op) const
    {
        painter.setFont(deviceFont(op.font, painter.device()));
        const int flags = op.flags | Qt::TextDontClip;
        if (op.background.isValid())
            painter.fillRect(painter.boundingRect(op.box, flags, op.text), op.background);
        painter.setPen(op.color);
        painter.drawText(op.box, flags, op.text);
    }
    void operator()(const LineOp &op) const
    {
        painter.setPen(op.pen);
        painter.drawLine(op.from, op.to);
    }
    void operator()(const RectOp &op) const
    {
        painter.setPen(op.pen);
        painter.setBrush(op.brush);
        if (op.radius > 0)
            painter.drawRoundedRect(op.rect, op.radius, op.radius);
        else
            painter.drawRect(op.rect);
    }
    void operator()(const EllipseOp &op) const
    {
        painter.setPen(op.pen);
        painter.setBrush(op.brush);
        painter.drawEllipse(op.rect);
    }
    void operator()(const ImageOp &op) const { painter.drawImage(op.target, op.image); }
};

QPageLayout layoutOf(const PageDocument &document)
{
    const QPageSize size(document.paper().portraitMillimetres, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, document.paper().orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter &painter, const Page &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawOp &op : page.ops)
        std::visit(OpPainter{painter}, op);
    painter.restore();
}

bool paintPages(QPagedPaintDevice &device, const PageDocument &document, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, document.pageCount() - 1);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!device.setPageLayout(layoutOf(document)))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scale = device.logicalDpiY() / pixelsPerInch;
    for (int index = first; index <= last; ++index) {
        if (index > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, document.page(index));
        painter.restore();
    }
    return painter.end();
}

bool writePdf(const QString &path, const PageDocument &document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Quillo"));
        if (!paintPages(writer, document, 0, document.pageCount() - 1)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QPaintDevice &pagePaintDevice()
{
    // An image of 96 dots per inch measures text as it lands on paper.
    static QImage paper = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(pixelsPerInch / millimetresPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return paper;
}

QFontMetricsF pageFontMetrics(const QFont &font)
{
    return QFontMetricsF(font, &pagePaintDevice());
}
