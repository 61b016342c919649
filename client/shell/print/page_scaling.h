#pragma once
// A printout drawn at its own size and then shrunk onto the real paper: a
// window wider than the paper is drawn on a sheet enlarged in proportion and
// placed on the pages scaled down, so that nothing of it is cut.
#include "client/shell/print/page_document.h"

// A sheet as large as `paper` enlarged by 1 / factor around `origin`,
// numbered when the paper is.
PageDocument enlargedSheet(const PageDocument &paper, QPointF origin, double factor);

// Adds the sheet's pages to `paper` from its current page on, every position
// scaled by `factor` around `origin` (the point both have in common), font
// sizes and pen widths with them. The page of the sheet's last page is left
// current.
void placeScaled(PageDocument &paper, const PageDocument &sheet, QPointF origin, double factor);
