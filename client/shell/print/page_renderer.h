#pragma once
// The one routine that paints pages, for the screen preview, printers and
// PDF files alike.
#include "client/shell/print/page_document.h"

#include <QFontMetricsF>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Paints page `index` of the document, with its number when the document
// numbers its pages and, after the first page, its running head. The painter's units must be 1/96-inch pixels (scale it
// by the device's resolution / 96, and by the zoom on the screen); fonts
// keep their point sizes on paper whatever the device's resolution.
void paintPage(QPainter &painter, const PageDocument &document, int index);

// Pages first..last (0-based, inclusive) of the document, one device page
// each, on the document's paper and orientation, counted from the paper's
// corner as on the screen: a printer is put in full-page mode, so that its
// unprintable edges move nothing. False when the device cannot be painted on.
bool paintPages(QPagedPaintDevice &device, const PageDocument &document, int first, int last);

// Writes every page to a PDF file, through a temporary file renamed over the
// target when complete. False when the file cannot be written.
bool writePdf(const QString &path, const PageDocument &document);

// The font text is drawn in on every page. Chinese text never comes from a
// face that gives a Kangxi radical and the ideograph it resembles one glyph
// (the Noto CJK faces): the PDF's text map would turn "大" into "⼤" when the
// text is copied or searched. Such faces, and the fallback for faces without
// Chinese, give way to the Ming face of the print set-up.
QFont paperFont(const QFont &font);

// Text measures as they come out on paper, in 1/96-inch pixels.
QFontMetricsF pageFontMetrics(const QFont &font);
// The device those measures come from (for text layouts).
QPaintDevice &pagePaintDevice();
