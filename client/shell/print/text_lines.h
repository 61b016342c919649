#pragma once
// A paragraph broken into the lines it takes at a width, as text wraps on the
// screen: at word boundaries, or anywhere in a word (Chinese) longer than the
// line, measured as it comes out on paper.
#include <QFont>
#include <QString>
#include <QStringList>

// Each line trimmed of blanks. `lineLimit` > 0: the last line allowed holds
// all the rest of the paragraph (the caller cuts it to the width).
QStringList wrappedLines(const QString &paragraph, const QFont &font, double width, int lineLimit = 0);
