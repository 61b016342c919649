#pragma once
// QPainter over the barcode generator's two canvas kinds: a screen canvas in
// device pixels with turned elements, and a print canvas in 1/96-inch units
// with upright elements.
#include <QColor>
#include <QFont>
#include <QPainter>

#include "common/barcode/barcode.h"

QColor toQColor(BarcodeColor color);
QFont toQFont(const BarcodeFont &font);

class QtBarcodeScreenCanvas : public BarcodeScreenCanvas {
public:
    explicit QtBarcodeScreenCanvas(QPainter &painter) : painter_(painter) {}

    void saveState() override;
    void restoreState() override;
    void fillPolygon(const std::array<BarcodePoint, 4> &corners, BarcodeColor color) override;
    int textWidth(const BarcodeFont &font, const std::string &text) override;
    void drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                  BarcodeColor background) override;

private:
    QPainter &painter_;
};

class QtBarcodePrintCanvas : public BarcodePrintCanvas {
public:
    // `devicePixelsPerUnit`: device pixels per 1/96 inch; by default worked
    // out from the painter's device resolution.
    explicit QtBarcodePrintCanvas(QPainter &painter, double devicePixelsPerUnit = 0.0);

    void saveState() override;
    void restoreState() override;
    void fillRect(int x0, int y0, int x1, int y1, BarcodeColor color) override;
    double textWidth(const BarcodeFont &font, const std::string &text) override;
    void drawText(int x, int y, const std::string &text, const BarcodeFont &font,
                  BarcodeColor background) override;

private:
    QPainter &painter_;
    double scale_;
};
