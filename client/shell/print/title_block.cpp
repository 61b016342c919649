#include "client/shell/print/title_block.h"

#include "client/shell/print/page_renderer.h"
#include "client/shell/print/text_fit.h"

namespace {

QFont titleFont(double points)
{
    QFont font(printFontFamily);
    font.setPointSizeF(points);
    return font;
}

// Room a title line keeps from either edge of the paper, as the preview's margins.
constexpr double titleEdgeMillimetres = 5;

// Centred across the page; drawn smaller where the paper is too narrow for it.
void centredLine(PageDocument &document, const QString &text, double points, double top)
{
    const double room = document.pageWidth() - 2 * millimetresToPixels(titleEdgeMillimetres);
    const QFont font = shrunkFont(titleFont(points), text, room);
    const double width = pageFontMetrics(font).horizontalAdvance(text);
    document.addText(QPointF((document.pageWidth() - width) / 2, top), text, font);
}

} // namespace

void printTitleBlock(PageDocument &document, const QString &line1, const QString &line2, const QString &line3)
{
    const bool hasLine2 = !line2.trimmed().isEmpty();
    const bool hasLine3 = !line3.trimmed().isEmpty();
    centredLine(document, line1, 18, 50);
    if (hasLine2)
        centredLine(document, line2, 14, 75);
    if (hasLine3)
        centredLine(document, line3, 12, 100);
    const double rule = hasLine2 && hasLine3 ? 120 : hasLine2 ? 100 : 80;
    const double right = document.pageWidth() - 50;
    document.addLine(QPointF(50, rule), QPointF(right, rule));
    document.addLine(QPointF(50, rule + 5), QPointF(right, rule + 5));
}
