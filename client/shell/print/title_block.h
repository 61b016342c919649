#pragma once
// The title block at the top of a printout: the company name, the window's
// caption and a subtitle, centred, over a double rule. A line too wide for
// the paper is drawn smaller, so that it stays on it.
#include "client/shell/print/page_document.h"

#include <QString>

// Draws the three lines on the document's current page. Line 2 and line 3
// are left out when blank; the double rule moves up accordingly.
void printTitleBlock(PageDocument &document, const QString &line1, const QString &line2, const QString &line3);
