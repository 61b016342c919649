/*
 * Breaks a paragraph into lines with QTextLayout on the page paint device, so line widths match
 * the printout.
 */
#include "client/shell/print/text_lines.h"

#include "client/shell/print/page_renderer.h"

#include <QTextLayout>

QStringList wrappedLines(const QString &paragraph, const QFont &font, double width, int lineLimit)
{
    QStringList lines;
    QTextLayout layout(paragraph, font, &pagePaintDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // This is never true for a lineLimit of 0 or below. With lineLimit 2, the second line
        // takes the whole remainder of the paragraph from its start.
        if (lines.size() + 1 == lineLimit) {
            lines.append(paragraph.mid(line.textStart()).trimmed());
            break;
        }
        lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
