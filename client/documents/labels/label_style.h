#pragma once
// The font and colour of one of the label designer's text boxes, kept as the
// settings record stores them. A record read and handed back unchanged gives
// the same bytes and colour value, whatever the font description held; a
// font chosen by the user is written from its Qt form, keeping the record's
// character set.
#include <QColor>
#include <QFont>
#include <cstdint>
#include <vector>

#include "common/barcode/barcode_types.h"
#include "common/records/label_font.h"

QFont labelFontToQFont(const LabelFont &font);
// The face, a negative pixel height (points turned into 1/96-inch pixels),
// weight and styles of `font`, with `charSet`.
LabelFont qFontToLabelFont(const QFont &font, std::uint8_t charSet);
// The record's colours are Windows colour values: 0x00BBGGRR, or a system
// colour (high bit set), shown as the window-text colour.
QColor labelColorToQColor(std::int32_t value);
std::int32_t qColorToLabelColor(const QColor &color);
// A font and colour as the barcode generator draws its text.
BarcodeFont toBarcodeFont(const QFont &font, const QColor &color);

class LabelTextStyle {
public:
    explicit LabelTextStyle(const LabelFont &fallback);

    // Takes the record's font bytes (a description that cannot be read
    // shows the fallback font) and colour value.
    void load(const std::vector<std::int8_t> &fontBytes, std::int32_t colorValue);
    // False, with nothing changed, when the font cannot be stored (a face
    // name with no Big5 form or too long for the record).
    bool setFont(const QFont &font);
    // A colour chosen by the user, stored as the record's colour value.
    void setColor(const QColor &color) { colorValue_ = qColorToLabelColor(color); }

    const QFont &font() const { return font_; }
    QColor color() const { return labelColorToQColor(colorValue_); }
    std::vector<std::int8_t> fontBytes() const;
    std::int32_t colorValue() const { return colorValue_; }

private:
    LabelFont fallback_;
    std::vector<std::int8_t> loadedBytes_;
    QFont loadedFont_;
    std::uint8_t charSet_;
    QFont font_;
    std::int32_t colorValue_ = 0;
};
