/*
 * Fits text to a box width either by cutting characters off its end or by stepping its font down
 * in size, and reports how far a smaller font must drop to keep the baseline.
 */
#include "client/shell/print/text_fit.h"

#include "client/shell/print/page_renderer.h"
#include "common/core/number_text.h"

QString cutToWidth(QString text, const QFontMetricsF &metrics, double width)
{
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > width)
        text.chop(1);
    return text;
}

QFont shrunkFont(const QFont &font, const QString &text, double width)
{
    QFont fitted = font;
    // Pixel-sized fonts are converted to points first, so the 0.5-point steps work for both. The
    // loop stops at smallestShrunkPoints even when the text is still wider than the box.
    double points = font.pixelSize() > 0 ? font.pixelSize() * 72.0 / pixelsPerInch : font.pointSizeF();
    while (points > smallestShrunkPoints && pageFontMetrics(fitted).horizontalAdvance(text) > width) {
        points -= 0.5;
        fitted.setPointSizeF(points);
    }
    return fitted;
}

FittedText fitToWidth(const QString &text, const QFont &font, const QFontMetricsF &metrics, double width,
                      bool whole)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text, font, 0};
    if (!whole)
        return {cutToWidth(text, metrics, width), font, 0};
    const QFont smaller = shrunkFont(font, text, width);
    // The drop is the old ascent minus the new one, so drawing the smaller text that much lower
    // keeps its baseline on the row's baseline.
    return {text, smaller, metrics.ascent() - pageFontMetrics(smaller).ascent()};
}

FittedText fitToWidth(const QString &text, const QFont &font, double width, bool whole)
{
    return fitToWidth(text, font, pageFontMetrics(font), width, whole);
}

bool isNumberText(const QString &text)
{
    double value = 0;
    return tryParseFloatText(text.trimmed().toStdString(), value);
}
