#include "client/shell/print/page_renderer.h"

#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>

namespace {

// The Ming face whose character map keeps radicals and ideographs apart.
const QString paperChineseFamily = QStringLiteral("AR PL UMing TW");

// True when the face draws the Kangxi radical "⼤" (U+2F24) with the glyph of
// the ideograph "大" (U+5927).
bool sharesRadicalGlyphs(const QFont &font)
{
    static QHash<QString, bool> known;
    const QString key = font.family() + QLatin1Char('/') + QString::number(font.weight()) +
                        (font.italic() ? QStringLiteral("/i") : QString());
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QList<quint32> glyphs = QRawFont::fromFont(font).glyphIndexesForString(QStringLiteral("\u5927\u2F24"));
    const bool shared = glyphs.size() == 2 && glyphs[0] != 0 && glyphs[0] == glyphs[1];
    known.insert(key, shared);
    return shared;
}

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
        painter.setFont(deviceFont(paperFont(op.font), painter.device()));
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

// The page as the preview shows it, whichever way its size was typed: a
// custom 297 x 210 mm is A4 turned sideways, never A4 upright. A size that
// is a standard paper's keeps that paper's name for the printer.
QPageLayout layoutOf(const PageDocument &document)
{
    const QSizeF printed = document.paper().orientedMillimetres();
    const bool landscape = printed.width() > printed.height();
    const QPageSize size(landscape ? printed.transposed() : printed, QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace

QFont paperFont(const QFont &font)
{
    QFont chosen = font;
    if (sharesRadicalGlyphs(font))
        chosen.setFamily(paperChineseFamily);
    chosen.setFamilies({chosen.family(), paperChineseFamily});
    return chosen;
}

void paintPage(QPainter &painter, const PageDocument &document, int index)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const OpPainter draw{painter};
    for (const DrawOp &op : document.page(index).ops)
        std::visit(draw, op);
    if (document.pagesNumbered())
        draw(document.pageNumber(index));
    if (index > 0 && !document.runningHead().isEmpty())
        draw(document.runningHead(index));
    painter.restore();
}

bool paintPages(QPagedPaintDevice &device, const PageDocument &document, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, document.pageCount() - 1);
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!device.setPageLayout(layoutOf(document)))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scale = device.logicalDpiY() / pixelsPerInch;
    // Where the device puts its origin: the paper's corner in full-page mode;
    // a device that keeps margins of its own is painted back to the corner.
    const QPoint origin = device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    for (int index = first; index <= last; ++index) {
        if (index > first)
            device.newPage();
        painter.save();
        painter.translate(-origin);
        painter.scale(scale, scale);
        paintPage(painter, document, index);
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
    return QFontMetricsF(paperFont(font), &pagePaintDevice());
}
