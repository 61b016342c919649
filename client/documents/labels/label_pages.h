#pragma once
// The pages of a label preview: each label as it was laid out (cell corner,
// barcode, text lines), drawn again by one routine on the screen, a printer
// or a PDF.
#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "common/barcode/barcode_types.h"

struct LabelBarcode {
    std::string text;  // prepared for the symbology
    TBarcodeType type = TBarcodeType::bcCode128B;
    int height = 0;  // bar height, 1/96 inch
    bool showText = true;
    BarcodeFont font;
    int left = 0;  // page position, 1/96 inch
    int top = 0;
};

struct LabelTextLine {
    QString text;
    QFont font;  // pixel-sized: 1/96 inch
    QColor color;
    double x = 0;  // top-left corner on the page, 1/96 inch
    double y = 0;
};

struct PlacedLabel {
    std::optional<LabelBarcode> barcode;
    std::vector<LabelTextLine> lines;
};

struct LabelPage {
    std::vector<PlacedLabel> labels;
};

struct LabelPages {
    QPageSize paper{QPageSize::A4};
    std::vector<LabelPage> pages;

    bool empty() const { return pages.empty(); }
};
