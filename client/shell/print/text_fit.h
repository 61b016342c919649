#pragma once
// Text kept inside a box on paper, the same way in grid cells and in the
// fields of a printed window: a number is drawn smaller rather than lose a
// digit, any other text is cut at its end. A caption the screen shows whole
// is drawn smaller too, where the paper's face runs a little wider.
#include <QFont>
#include <QFontMetricsF>
#include <QString>

// Text never shrinks below this size to fit its box.
constexpr double smallestShrunkPoints = 5;

// The text cut at its end to `width`.
QString cutToWidth(QString text, const QFontMetricsF &metrics, double width);

// The font a text is drawn in: its own, smaller when that is what it takes
// to show every character within `width`.
QFont shrunkFont(const QFont &font, const QString &text, double width);

struct FittedText {
    QString text;
    QFont font;
    // How far below the box's top the text's top goes, so that a text
    // drawn smaller keeps the baseline of its row.
    double drop = 0;
};

// The text as it fits `width` in `font`: `whole` (a number, a caption), in a
// smaller font; else cut. `metrics`: the font's on paper (pageFontMetrics).
FittedText fitToWidth(const QString &text, const QFont &font, const QFontMetricsF &metrics, double width,
                      bool whole);
FittedText fitToWidth(const QString &text, const QFont &font, double width, bool whole);

// True when the text reads as a number ("1,234.50", "-2").
bool isNumberText(const QString &text);
