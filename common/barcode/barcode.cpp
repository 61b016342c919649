/*
 * Keeps the symbol's properties and turns them into a module string and pixel widths. Every setter
 * goes through setProperty, so OnChange fires only when a stored value really changes. Modul and
 * Ratio are also range-checked, and an out-of-range value is dropped. MakeData first runs
 * MakeModules, which may clamp Ratio and works out the four element widths; it then checks numeric
 * text and hands it to encodeSymbol. OneBarProps turns each module character into a width and a
 * kind, and widthOf adds them up. Width, SetWidth and the canvas sizes all encode the text again,
 * so each of them can raise BarcodeError.
 */
#include "common/barcode/barcode.h"

#include <algorithm>

#include "common/barcode/barcode_error.h"
#include "common/barcode/barcode_geometry.h"
#include "common/barcode/check_digits.h"
#include "common/barcode/symbology.h"

// An equal value returns early, so writing the current value again fires no OnChange.
template <class T> void TBarcode::setProperty(T &field, const T &value) {
    if (field == value)
        return;
    field = value;
    DoChange();
}

void TBarcode::DoChange() {
    if (OnChange)
        OnChange(*this);
}

void TBarcode::SetHeight(int value) { setProperty(height_, value); }
void TBarcode::SetText(const std::string &value) { setProperty(text_, value); }
void TBarcode::SetTop(int value) { setProperty(top_, value); }
void TBarcode::SetLeft(int value) { setProperty(left_, value); }
void TBarcode::SetTyp(TBarcodeType value) { setProperty(typ_, value); }
void TBarcode::SetChecksum(bool value) { setProperty(checksum_, value); }
void TBarcode::SetCheckSumMethod(TCheckSumMethod value) { setProperty(checkSumMethod_, value); }
void TBarcode::SetAngle(double value) { setProperty(angle_, value); }
void TBarcode::SetShowText(TBarcodeOption value) { setProperty(showText_, value); }
void TBarcode::SetShowTextPosition(TShowTextPosition value) { setProperty(showTextPosition_, value); }
void TBarcode::SetColor(BarcodeColor value) { setProperty(color_, value); }
void TBarcode::SetColorBar(BarcodeColor value) { setProperty(colorBar_, value); }

// A value outside 1-49 is dropped without notice and without OnChange.
void TBarcode::SetModul(int value) {
    if (value >= minModul && value <= maxModul)
        setProperty(modul_, value);
}

void TBarcode::SetRatio(double value) {
    // Also refuses NaN: a ratio must give wide elements at least as wide as
    // narrow ones and stay far from int overflow.
    if (value >= minRatio && value <= maxRatio)
        setProperty(ratio_, value);
}

// This setter makes no comparison, so setting an equal font still fires OnChange.
void TBarcode::SetShowTextFont(const BarcodeFont &value) {
    showTextFont_ = value;
    DoChange();
}

// The source's OnChange replaces this component's handler before DoChange runs, so the single
// notification at the end goes to the copied handler.
void TBarcode::Assign(const TBarcode &source) {
    if (&source == this)
        return;
    height_ = source.height_;
    text_ = source.text_;
    top_ = source.top_;
    left_ = source.left_;
    modul_ = source.modul_;
    ratio_ = source.ratio_;
    typ_ = source.typ_;
    checksum_ = source.checksum_;
    showText_ = source.showText_;
    angle_ = source.angle_;
    color_ = source.color_;
    colorBar_ = source.colorBar_;
    checkSumMethod_ = source.checkSumMethod_;
    OnChange = source.OnChange;
    DoChange();
}

std::string TBarcode::GetTypText() const { return symbologyData(typ_).Name; }
bool TBarcode::IsNumberOnly() const { return symbologyData(typ_).Num; }

void TBarcode::MakeModules() {
    using enum TBarcodeType;
    switch (typ_) {
    case bcCode_2_5_matrix:
        // The clamp goes through SetRatio rather than a plain assignment, so a ratio that really
        // gets clamped fires OnChange during encoding.
        SetRatio(std::clamp(ratio_, 2.25, 3.0));
        break;
    case bcCode_2_5_interleaved:
    case bcCode_2_5_industrial:
    case bcCode39:
    case bcCode39Extended:
    case bcCodeCodabar:
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_A:
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5:
        SetRatio(std::clamp(ratio_, 2.0, 3.0));
        break;
    default:
        break;
    }
    // Modul 2 and Ratio 2.5 give a wide width of 5 and widths {2, 5, 7, 10}. Modul 1 and Ratio 2.5
    // round 2.5 to the even 2, giving {1, 2, 3, 4}.
    const int wide = roundHalfEven(modul_ * ratio_);
    modules_ = {modul_, wide, (3 * wide) / 2, 2 * wide};
}

namespace {

// The unsigned cast keeps bytes of 128 and above from counting as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimmed(const std::string &text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::string TBarcode::MakeData() {
    MakeModules();
    if (symbologyData(typ_).Num) {
        // The trimmed text is stored back without OnChange, so Text() afterwards returns the
        // trimmed form.
        text_ = trimmed(text_);
        for (char c : text_)
            if (c < '0' || c > '9')
                throw BarcodeError("Barcode must be numeric");
    }
    return encodeSymbol(text_, {typ_, checksum_, checkSumMethod_});
}

std::string TBarcode::DoCheckSumming(const std::string &data) const {
    return checkSumWith(checkSumMethod_, data);
}

// The character group picks the kind, and the offset within the group indexes modules_. For
// example, '6' is a wide black bar and 'A' a narrow half-height bar. The characters '4' and '9',
// and any other character, raise BarcodeError.
BarProps TBarcode::OneBarProps(char module) const {
    if (module >= '0' && module <= '3')
        return {modules_[module - '0'], TBarLineType::white};
    if (module >= '5' && module <= '8')
        return {modules_[module - '5'], TBarLineType::black};
    if (module >= 'A' && module <= 'D')
        return {modules_[module - 'A'], TBarLineType::black_half};
    throw BarcodeError(std::string(barcodeClassName) + ": internal Error");
}

int TBarcode::widthOf(const std::string &modules) const {
    int width = 0;
    for (char module : modules)
        width += OneBarProps(module).width;
    return width;
}

int TBarcode::Width() { return widthOf(MakeData()); }

// A width of 95 at Modul 1 with a target of 200 gives 1 * 200 / 95 = 2 by integer division. A
// result outside 1-49, such as 0 for a narrower target, is ignored by SetModul. An empty module
// string leaves Modul alone.
void TBarcode::SetWidth(int value) {
    const int current = Width();
    if (current > 0)
        SetModul(modul_ * value / current);
}

// Both sizes encode the text afresh, so each of them can raise BarcodeError or clamp Ratio.
int TBarcode::GetCanvasWidth() { return rotatedExtentX(angle_, Width(), height_); }

int TBarcode::GetCanvasHeight() { return rotatedExtentY(angle_, Width(), height_); }
