#pragma once
// The one routine that paints pages, for the screen preview, printers and
// PDF files alike.
#include "client/shell/print/page_document.h"

#include <QFontMetricsF>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Paints one page. The painter's units must be 1/96-inch pixels (scale it
// by the device's resolution / 96, and by the zoom on the screen); fonts
// keep their point sizes on paper whatever the device's resolution.
void paintPage(QPainter &painter, const Page &page);

// Pages first..last (0-based, inclusive) of the document, one device page
// each, on the document's paper and orientation with no margins of the
// device's own. False when the device cannot be painted on.
bool paintPages(QPagedPaintDevice &device, const PageDocument &document, int first, int last);

// Writes every page to a PDF file, through a temporary file renamed over the
// target when complete. False when the file cannot be written.
bool writePdf(const QString &path, const PageDocument &document);

// Text measures as they come out on paper, in 1/96-inch pixels.
QFontMetricsF pageFontMetrics(const QFont &font);
// The device those measures come from (for text layouts).
QPaintDevice &pagePaintDevice();
