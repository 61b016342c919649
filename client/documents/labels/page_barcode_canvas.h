#pragma once
// The barcode generator's print canvas over a page of the print page model:
// bars become filled rectangles and the code text a text, all in the
// 1/96-inch pixels of the page.
#include "client/shell/print/page_document.h"
#include "common/barcode/barcode_canvas.h"

class PageBarcodeCanvas : public BarcodePrintCanvas {
public:
    explicit PageBarcodeCanvas(PageDocument &document) : document_(document) {}

    // Operations only add to the page: there is no drawing state to keep.
    void saveState() override {}
    void restoreState() override {}
    void fillRect(int x0, int y0, int x1, int y1, BarcodeColor color) override;
    double textWidth(const BarcodeFont &font, const std::string &text) override;
    void drawText(int x, int y, const std::string &text, const BarcodeFont &font, BarcodeColor background) override;

private:
    PageDocument &document_;
};
