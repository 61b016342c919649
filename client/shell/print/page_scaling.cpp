/*
 * Draws a printout too wide for the paper at full size on a larger sheet, then copies its drawing
 * operations onto the paper, scaled down around a fixed origin. enlargedSheet sizes the sheet and
 * the caller draws on it. placeScaled then maps every op through OpScaler onto consecutive pages
 * of the paper.
 */
#include "client/shell/print/page_scaling.h"

namespace {

struct OpScaler {
    QPointF origin;
    double factor;

    // The origin stays fixed: with origin (40, 40) and factor 0.5, the point (240, 140) maps to
    // (140, 90).
    QPointF point(QPointF p) const { return origin + (p - origin) * factor; }
    QRectF rect(const QRectF &r) const { return QRectF(point(r.topLeft()), r.size() * factor); }
    QPen pen(QPen p) const
    {
        // A width of 0 is a cosmetic pen, so it is left as it is.
        if (p.widthF() > 0)
            p.setWidthF(p.widthF() * factor);
        return p;
    }
    QFont font(QFont f) const
    {
        // A pixel-sized font is first turned into points (72 points per pixelsPerInch pixels), so
        // every sized font leaves here point-sized.
        const double points = f.pixelSize() > 0 ? f.pixelSize() * 72.0 / pixelsPerInch : f.pointSizeF();
        if (points > 0)
            f.setPointSizeF(points * factor);
        return f;
    }

    DrawOp operator()(TextOp op) const
    {
        op.box = rect(op.box);
        op.font = font(op.font);
        return op;
    }
    DrawOp operator()(LineOp op) const
    {
        op.from = point(op.from);
        op.to = point(op.to);
        op.pen = pen(op.pen);
        return op;
    }
    DrawOp operator()(RectOp op) const
    {
        op.rect = rect(op.rect);
        op.pen = pen(op.pen);
        op.radius *= factor;
        return op;
    }
    DrawOp operator()(EllipseOp op) const
    {
        op.rect = rect(op.rect);
        op.pen = pen(op.pen);
        return op;
    }
    DrawOp operator()(ImageOp op) const
    {
        op.target = rect(op.target);
        return op;
    }
};

} // namespace

PageDocument enlargedSheet(const PageDocument &paper, QPointF origin, double factor)
{
    // Chosen so that the sheet's right and bottom edges land on the paper's.
    const double width = origin.x() + (paper.pageWidth() - origin.x()) / factor;
    // Same rule as the width: a page width of 794 with origin x 40 and factor 0.5 gives 1548,
    // which the scaler maps back to 40 + 1508 × 0.5 = 794.
    const double height = origin.y() + (paper.pageHeight() - origin.y()) / factor;
    PageDocument sheet;
    sheet.setPaperSize(QSizeF(pixelsToMillimetres(width), pixelsToMillimetres(height)));
    sheet.setPaperScale(factor, origin);
    if (paper.pagesNumbered())
        sheet.numberPages();
    return sheet;
}

void placeScaled(PageDocument &paper, const PageDocument &sheet, QPointF origin, double factor)
{
    const OpScaler scaler{origin, factor};
    // Sheet page i lands on paper page start + i; pages the paper already has are reused and the
    // rest are added.
    const int start = paper.currentPage();
    for (int index = 0; index < sheet.pageCount(); ++index) {
        if (start + index < paper.pageCount())
            paper.setCurrentPage(start + index);
        else
            paper.newPage();
        for (const DrawOp &op : sheet.page(index).ops)
            paper.add(std::visit(scaler, op));
    }
    if (sheet.pagesNumbered())
        paper.numberPages();
}
