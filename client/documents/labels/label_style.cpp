/*
 * Converts label fonts and colours between the settings record's form, Qt's form and the barcode
 * generator's form. LabelTextStyle keeps the bytes it loaded and the font they produced. Until the
 * font is changed it hands those same bytes back unchanged; after a change it encodes the new font
 * afresh with the loaded character set.
 */
#include "client/documents/labels/label_style.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

#include "common/core/big5.h"

namespace {

constexpr int defaultPixelSize = 11;
constexpr std::uint32_t systemColorFlag = 0x80000000u;

}  // namespace

QFont labelFontToQFont(const LabelFont &font) {
    QFont qfont(QString::fromStdString(font.faceName));
    // A height of 0 falls back to 11 pixels. A negative height such as -16 gives 16 pixels.
    qfont.setPixelSize(font.height == 0 ? defaultPixelSize : std::abs(font.height));
    // A weight of 0 or less becomes the normal weight of 400; anything larger is capped at 1000.
    qfont.setWeight(static_cast<QFont::Weight>(font.weight <= 0 ? 400 : std::min(font.weight, 1000)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    return qfont;
}

LabelFont qFontToLabelFont(const QFont &font, std::uint8_t charSet) {
    LabelFont label;
    label.faceName = font.family().toStdString();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                            : static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    label.height = -pixels;
    label.weight = font.weight();
    label.italic = font.italic();
    label.underline = font.underline();
    label.strikeOut = font.strikeOut();
    label.charSet = charSet;
    return label;
}

QColor labelColorToQColor(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Any value with the high bit set shows the palette's window-text colour, whatever its low
    // bits hold.
    if (bits & systemColorFlag) return QGuiApplication::palette().color(QPalette::WindowText);
    // Red sits in the lowest byte: 0x0000FF is pure red.
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

std::int32_t qColorToLabelColor(const QColor &color) {
    return static_cast<std::int32_t>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

BarcodeFont toBarcodeFont(const QFont &font, const QColor &color) {
    BarcodeFont result;
    result.family = font.family().toStdString();
    result.height = -(font.pixelSize() > 0 ? font.pixelSize() : defaultPixelSize);
    result.bold = font.weight() >= QFont::DemiBold;
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeOut = font.strikeOut();
    // The generator takes red in the high byte, the opposite of the record: red is 0xFF0000 here
    // but 0x0000FF in the record.
    result.color = static_cast<BarcodeColor>((color.red() << 16) | (color.green() << 8) | color.blue());
    return result;
}

LabelTextStyle::LabelTextStyle(const LabelFont &fallback)
    : fallback_(fallback), charSet_(fallback.charSet), font_(labelFontToQFont(fallback)) {
    // A style loaded from nothing still hands back bytes, namely its fallback font encoded.
    loadedBytes_ = encodeLabelFont(fallback);
    loadedFont_ = font_;
}

void LabelTextStyle::load(const std::vector<std::int8_t> &fontBytes, std::int32_t colorValue) {
    const std::optional<LabelFont> decoded = decodeLabelFont(fontBytes);
    const LabelFont &font = decoded ? *decoded : fallback_;
    // Unreadable bytes are kept as they came, so an unchanged style hands them back rather than
    // the fallback's encoding.
    loadedBytes_ = fontBytes;
    charSet_ = font.charSet;
    font_ = loadedFont_ = labelFontToQFont(font);
    colorValue_ = colorValue;
}

bool LabelTextStyle::setFont(const QFont &font) {
    // Kept in the form the record gives back, so what is shown is what is stored.
    const LabelFont label = qFontToLabelFont(font, charSet_);
    try {
        // The encode is only a trial run to catch a font that cannot be stored; on failure font_
        // keeps its old value.
        encodeLabelFont(label);
    } catch (const TextConversionError &) {
        return false;
    }
    font_ = labelFontToQFont(label);
    return true;
}

std::vector<std::int8_t> LabelTextStyle::fontBytes() const {
    // An unchanged font returns the original bytes, so any detail in the record that Qt does not
    // model survives a round trip.
    if (font_ == loadedFont_) return loadedBytes_;
    return encodeLabelFont(qFontToLabelFont(font_, charSet_));
}
