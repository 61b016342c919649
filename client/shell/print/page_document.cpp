#include "client/shell/print/page_document.h"

#include "client/shell/print/page_renderer.h"
#include "client/shell/print/text_fit.h"

#include <algorithm>

QSizeF PaperSetup::orientedMillimetres() const
{
    return orientation == QPageLayout::Landscape ? portraitMillimetres.transposed() : portraitMillimetres;
}

PageDocument::PageDocument() : pages(1) {}

double PageDocument::pageWidth() const
{
    return millimetresToPixels(paperSetup.orientedMillimetres().width());
}

double PageDocument::pageHeight() const
{
    return millimetresToPixels(paperSetup.orientedMillimetres().height());
}

void PageDocument::setCurrentPage(int index)
{
    current = std::clamp(index, 0, pageCount() - 1);
}

void PageDocument::newPage()
{
    pages.emplace_back();
    current = pageCount() - 1;
}

void PageDocument::clear()
{
    pages.assign(1, Page());
    current = 0;
    numbered = false;
    head.clear();
}

namespace {

// Room the page number and the running head keep from either edge.
constexpr double marginLineEdgeMillimetres = 5;

// Parts of a running head ("員工信息  <sender>  <date>") are set two blanks apart.
const QString headSeparator = QStringLiteral("  ");

// The text cut to `room` with "…": its last part (a date) kept whole and
// what comes before it shortened at its end, or, where the last part alone
// takes the room, the whole text shortened in its middle.
QString shortened(const QString &text, const QFontMetricsF &metrics, double room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const qsizetype split = text.lastIndexOf(headSeparator);
    if (split > 0) {
        const QString last = text.mid(split);
        const double left = room - metrics.horizontalAdvance(last);
        const QString before = metrics.elidedText(text.left(split), Qt::ElideRight, left);
        if (left > 0 && !before.isEmpty())
            return before + last;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, room);
}

// The page number and the running head: small, centred across the page;
// drawn smaller where the paper is too narrow for them, down to 6 pt, and
// shortened where even that is not enough (a long sender).
TextOp marginLine(double pageWidth, double top, const QString &text)
{
    QFont font(printFontFamily);
    font.setPointSize(9);
    const double room = pageWidth - 2 * millimetresToPixels(marginLineEdgeMillimetres);
    TextOp op;
    op.box = QRectF(QPointF(pageWidth / 2, top), QSizeF(0, 0));
    op.flags = Qt::AlignHCenter | Qt::AlignTop;
    op.font = shrunkFont(font, text, room);
    // Never below a readable size: shortened instead.
    constexpr double smallestPoints = 6;
    if (op.font.pointSizeF() < smallestPoints)
        op.font.setPointSizeF(smallestPoints);
    op.text = shortened(text, pageFontMetrics(op.font), room);
    return op;
}

} // namespace

TextOp PageDocument::pageNumber(int index) const
{
    // Its top this far above the paper's edge, inside the room a split grid leaves.
    constexpr double numberTopMillimetres = 9;
    return marginLine(pageWidth(), pageHeight() - millimetresToPixels(numberTopMillimetres),
                      QStringLiteral("第 %1 頁 / 共 %2 頁").arg(index + 1).arg(pageCount()));
}

TextOp PageDocument::runningHead(int index) const
{
    // Above what the following pages start with (a grid at 15 mm, a memo at 50 pixels).
    constexpr double headTopMillimetres = 6;
    return marginLine(pageWidth(), millimetresToPixels(headTopMillimetres), index > 0 ? head : QString());
}

double PageDocument::sheetY(double paperY) const
{
    return origin.y() + (paperY - origin.y()) / scale;
}

double PageDocument::sheetX(double paperX) const
{
    return origin.x() + (paperX - origin.x()) / scale;
}

void PageDocument::add(DrawOp op)
{
    pages[std::size_t(current)].ops.push_back(std::move(op));
}

void PageDocument::addText(QPointF at, const QString &text, const QFont &font, int flags, QColor color)
{
    TextOp op;
    op.box = QRectF(at, QSizeF(0, 0));
    op.flags = flags;
    op.text = text;
    op.font = font;
    op.color = color;
    add(std::move(op));
}

void PageDocument::addLine(QPointF from, QPointF to, const QPen &pen)
{
    add(LineOp{from, to, pen});
}

void PageDocument::addRect(const QRectF &rect, const QPen &pen, const QBrush &brush, double radius)
{
    add(RectOp{rect, pen, brush, radius});
}

void PageDocument::addEllipse(const QRectF &rect, const QPen &pen, const QBrush &brush)
{
    add(EllipseOp{rect, pen, brush});
}

void PageDocument::addImage(const QRectF &target, const QImage &image)
{
    add(ImageOp{target, image});
}
