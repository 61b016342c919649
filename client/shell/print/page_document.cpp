#include "client/shell/print/page_document.h"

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
}

TextOp PageDocument::pageNumber(int index) const
{
    // Its top this far above the paper's edge, inside the room a split grid leaves.
    constexpr double numberTopMillimetres = 9;
    TextOp op;
    op.box = QRectF(QPointF(pageWidth() / 2, pageHeight() - millimetresToPixels(numberTopMillimetres)), QSizeF(0, 0));
    op.flags = Qt::AlignHCenter | Qt::AlignTop;
    op.text = QStringLiteral("第 %1 頁 / 共 %2 頁").arg(index + 1).arg(pageCount());
    op.font = QFont(printFontFamily);
    op.font.setPointSize(9);
    return op;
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
