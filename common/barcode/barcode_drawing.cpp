// Drawing of TBarcode on the two canvas kinds.
#include "common/barcode/barcode.h"

namespace {

// Gives the canvas back its font, pen and brush however drawing ends.
template <class Canvas> class CanvasStateGuard {
public:
    // The state is saved on construction and restored in the destructor, so an exception thrown
    // while drawing still leaves the canvas restored.
    explicit CanvasStateGuard(Canvas &canvas) : canvas_(canvas) { canvas_.saveState(); }
    ~CanvasStateGuard() { canvas_.restoreState(); }
    CanvasStateGuard(const CanvasStateGuard &) = delete;
    CanvasStateGuard &operator=(const CanvasStateGuard &) = delete;

private:
    Canvas &canvas_;
};

}  // namespace

// Half bars cover the bottom two fifths of the height: a height of 50 gives a top of 30, and
// integer division makes a height of 12 give a top of 8. Every other kind starts at 0.
int TBarcode::elementTop(TBarLineType type) const {
    // Short bars stand on the baseline, as POSTNET readers expect.
    return type == TBarLineType::black_half ? height_ - (2 * height_) / 5 : 0;
}

bool TBarcode::drawsCode() const {
    return showText_ == TBarcodeOption::bcoCode || showText_ == TBarcodeOption::bcoBoth;
}

bool TBarcode::drawsTypeName() const {
    return showText_ == TBarcodeOption::bcoTyp || showText_ == TBarcodeOption::bcoBoth;
}

// The font height scales the offset. The default height of -11 gives 2.5 * -11 = -27.5, which
// rounds to -28, so the type name sits 28 pixels above Top.
BarcodePoint TBarcode::typeNamePosition() const {
    return {left_, top_ + roundHalfEven(2.5 * showTextFont_.height)};
}

void TBarcode::DrawBarcode(BarcodeScreenCanvas &canvas) {
    const std::string data = MakeData();  // an error leaves the canvas untouched
    // The width comes from the same module string that DoLines draws, so the text box and the bars
    // agree.
    const int width = widthOf(data);
    CanvasStateGuard guard(canvas);
    DoLines(data, width, canvas);
    if (showText_ != TBarcodeOption::bcoNone)
        DrawText(width, canvas);
}

// This overload follows the screen order: encoding runs before the guard, so a failed MakeData
// makes no saveState call.
void TBarcode::DrawBarcode(BarcodePrintCanvas &canvas) {
    const std::string data = MakeData();
    const int width = widthOf(data);
    CanvasStateGuard guard(canvas);
    DoLines(data, width, canvas);
    if (showText_ != TBarcodeOption::bcoNone)
        DrawText(width, canvas);
}

// Each element is laid out in the unrotated frame, with u from x to x1 and v from its top down to
// height_. Each corner is then rotated and shifted by the origin that puts the rotated bounding
// box at (Left, Top).
void TBarcode::DoLines(const std::string &data, int width, BarcodeScreenCanvas &canvas) {
    const BarcodePoint origin = symbolOrigin(left_, top_, angle_, width, height_);
    const auto place = [&](int u, int v) {
        const BarcodePoint p = rotatePoint(u, v, angle_);
        return BarcodePoint{origin.x + p.x, origin.y + p.y};
    };
    int x = 0;
    for (char module : data) {
        const BarProps bar = OneBarProps(module);
        const BarcodeColor color = bar.type == TBarLineType::white ? color_ : colorBar_;
        const int y0 = elementTop(bar.type);
        // The screen canvas takes inclusive corners, so a 3-pixel element starting at x 10 ends at
        // 12.
        const int x1 = x + bar.width - 1;
        canvas.fillPolygon({place(x, y0), place(x, height_), place(x1, height_), place(x1, y0)}, color);
        x += bar.width;
    }
}

void TBarcode::DoLines(const std::string &data, int width, BarcodePrintCanvas &canvas) {
    // Print elements stay upright; the angle only moves the symbol.
    const BarcodePoint origin = symbolOrigin(left_, top_, angle_, width, height_);
    int x = 0;
    for (char module : data) {
        const BarProps bar = OneBarProps(module);
        const BarcodeColor color = bar.type == TBarLineType::white ? color_ : colorBar_;
        // The print rectangle excludes its far corner, so here the end is x + width, unlike in the
        // screen overload.
        canvas.fillRect(origin.x + x, origin.y + elementTop(bar.type), origin.x + x + bar.width,
                        origin.y + height_, color);
        x += bar.width;
    }
}

void TBarcode::DrawText(int width, BarcodeScreenCanvas &canvas) {
    // The text is placed around the rotated bounding box, not around the symbol itself.
    const int boxWidth = rotatedExtentX(angle_, width, height_);
    const int boxHeight = rotatedExtentY(angle_, width, height_);
    if (drawsCode()) {
        const int textWidth = canvas.textWidth(showTextFont_, text_);
        const BarcodePoint at =
            textPosition(showTextPosition_, left_, top_, boxWidth, boxHeight, textWidth);
        // The text's background box is always white, whatever Color holds.
        canvas.drawText(at.x, at.y, text_, showTextFont_, barcodeWhite);
    }
    if (drawsTypeName()) {
        const BarcodePoint at = typeNamePosition();
        canvas.drawText(at.x, at.y, GetTypText(), showTextFont_, barcodeWhite);
    }
}

void TBarcode::DrawText(int width, BarcodePrintCanvas &canvas) {
    // The print canvas keeps the elements upright, so the box is unrotated.
    if (drawsCode()) {
        // The print canvas measures text width as a fraction, so it is rounded half to even before
        // positioning.
        const int textWidth = roundHalfEven(canvas.textWidth(showTextFont_, text_));
        const BarcodePoint at =
            textPosition(showTextPosition_, left_, top_, width, height_, textWidth);
        canvas.drawText(at.x, at.y, text_, showTextFont_, barcodeWhite);
    }
    if (drawsTypeName()) {
        const BarcodePoint at = typeNamePosition();
        canvas.drawText(at.x, at.y, GetTypText(), showTextFont_, barcodeWhite);
    }
}
