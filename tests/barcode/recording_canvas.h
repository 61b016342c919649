/*
 * Test canvases that record what the barcode generator draws instead of painting it, and report a
 * fixed text width taken from textWidthToReport. The template base counts saveState and
 * restoreState calls and collects text. The screen variant records fillPolygon corners and the
 * print variant records fillRect corner pairs, both into the same shapes list. bounds() scans that
 * list, and untouched() tells whether anything was drawn at all.
 */
#pragma once
// Canvases that record what the generator draws, with a fixed text width.
#include <string>
#include <vector>

#include "common/barcode/barcode_canvas.h"

struct RecordedText {
    int x, y;
    std::string text;
};

struct RecordedShape {
    std::vector<BarcodePoint> corners;  // polygon corners, or the two rect corners
    BarcodeColor color;
};

template <class Base> class RecordingCanvasBase : public Base {
public:
    int textWidthToReport = 40;
    int saves = 0, restores = 0;
    std::vector<RecordedShape> shapes;
    std::vector<RecordedText> texts;

    void saveState() override { ++saves; }
    void restoreState() override { ++restores; }
    void drawText(int x, int y, const std::string &text, const BarcodeFont &, BarcodeColor) override {
        texts.push_back({x, y, text});
    }
    // True only when no save was made and no shape or text was recorded; the restore count plays
    // no part in the check.
    bool untouched() const { return saves == 0 && shapes.empty() && texts.empty(); }

    // Bounding box of every shape corner: min x, min y, max x, max y.
    std::array<int, 4> bounds() const {
        // Starts from ±2^30 so the first corner replaces every entry; with no shapes the box stays
        // inverted, min above max.
        std::array<int, 4> box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const RecordedShape &shape : shapes)
            for (const BarcodePoint &p : shape.corners)
                box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x),
                       std::max(box[3], p.y)};
        return box;
    }
};

class RecordingScreenCanvas : public RecordingCanvasBase<BarcodeScreenCanvas> {
public:
    void fillPolygon(const std::array<BarcodePoint, 4> &corners, BarcodeColor color) override {
        // The four polygon corners are copied into the shape in the order given.
        shapes.push_back({{corners.begin(), corners.end()}, color});
    }
    int textWidth(const BarcodeFont &, const std::string &) override { return textWidthToReport; }
};

class RecordingPrintCanvas : public RecordingCanvasBase<BarcodePrintCanvas> {
public:
    void fillRect(int x0, int y0, int x1, int y1, BarcodeColor color) override {
        // Only the two opposite corners are kept, so bounds() treats a rectangle as the box they
        // span.
        shapes.push_back({{{x0, y0}, {x1, y1}}, color});
    }
    // The print canvas reports a fractional width, 40.4 with the default of 40, so callers that
    // take it in doubles see the extra 0.4.
    double textWidth(const BarcodeFont &, const std::string &) override { return textWidthToReport + 0.4; }
};
