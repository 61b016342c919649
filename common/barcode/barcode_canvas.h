#pragma once
// The two kinds of surface a symbol is drawn on. The drawing layer of the
// windows implements them over its painter; tests record the calls.
#include <array>
#include <string>

#include "common/barcode/barcode_geometry.h"
#include "common/barcode/barcode_types.h"

// A screen canvas: pixels, elements drawn turned by the symbol's angle.
class BarcodeScreenCanvas {
public:
    virtual ~BarcodeScreenCanvas() = default;
    // Drawing leaves the canvas's font, pen and brush as it found them.
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    // A filled quadrilateral; the corners are inclusive pixel positions.
    virtual void fillPolygon(const std::array<BarcodePoint, 4> &corners, BarcodeColor color) = 0;
    virtual int textWidth(const BarcodeFont &font, const std::string &text) = 0;
    // Text with its top-left corner at (x, y), on a `background` box.
    virtual void drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                          BarcodeColor background) = 0;
};

// A print canvas: 1/96-inch units, elements always upright.
class BarcodePrintCanvas {
public:
    virtual ~BarcodePrintCanvas() = default;
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    // A filled rectangle from (x0, y0) up to, not including, (x1, y1).
    virtual void fillRect(int x0, int y0, int x1, int y1, BarcodeColor color) = 0;
    // Width of the text in 1/96 inch.
    virtual double textWidth(const BarcodeFont &font, const std::string &text) = 0;
    virtual void drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                          BarcodeColor background) = 0;
};
