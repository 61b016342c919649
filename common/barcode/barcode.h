#pragma once
// TBarcode: turns a text into a linear barcode symbol of one of 23
// symbologies and draws it, with its human-readable text, on a screen or a
// print canvas. It keeps no state beyond its properties: every drawing
// encodes the text again. Bad input raises BarcodeError.
#include <functional>
#include <string>

#include "common/barcode/barcode_canvas.h"
#include "common/barcode/barcode_types.h"

class TBarcode {
public:
    // Accepted ranges; a writer ignores values outside them.
    static constexpr int minModul = 1;
    static constexpr int maxModul = 49;
    static constexpr double minRatio = 1.0;
    static constexpr double maxRatio = 10.0;

    TBarcode() = default;
    virtual ~TBarcode() = default;
    TBarcode(const TBarcode &) = delete;
    TBarcode &operator=(const TBarcode &) = delete;

    // Called with this component whenever a property changes.
    std::function<void(TBarcode &)> OnChange;

    int Height() const { return height_; }
    void SetHeight(int value);
    const std::string &Text() const { return text_; }
    void SetText(const std::string &value);
    int Top() const { return top_; }
    void SetTop(int value);
    int Left() const { return left_; }
    void SetLeft(int value);
    int Modul() const { return modul_; }
    void SetModul(int value);
    double Ratio() const { return ratio_; }
    void SetRatio(double value);
    TBarcodeType Typ() const { return typ_; }
    void SetTyp(TBarcodeType value);
    bool Checksum() const { return checksum_; }
    void SetChecksum(bool value);
    TCheckSumMethod CheckSumMethod() const { return checkSumMethod_; }
    void SetCheckSumMethod(TCheckSumMethod value);
    double Angle() const { return angle_; }
    void SetAngle(double value);
    TBarcodeOption ShowText() const { return showText_; }
    void SetShowText(TBarcodeOption value);
    const BarcodeFont &ShowTextFont() const { return showTextFont_; }
    void SetShowTextFont(const BarcodeFont &value);
    TShowTextPosition ShowTextPosition() const { return showTextPosition_; }
    void SetShowTextPosition(TShowTextPosition value);
    BarcodeColor Color() const { return color_; }
    void SetColor(BarcodeColor value);
    BarcodeColor ColorBar() const { return colorBar_; }
    void SetColorBar(BarcodeColor value);

    // Total width in pixels: encodes the current text (and may raise).
    int Width();
    // Scales Modul so the symbol comes as close to `value` pixels as it can.
    void SetWidth(int value);

    // Copies every property but ShowTextFont and ShowTextPosition.
    void Assign(const TBarcode &source);

    std::string GetTypText() const;
    bool IsNumberOnly() const;

    // Works out the element widths from Modul and Ratio (clamping Ratio to
    // the range of the symbology, which fires OnChange).
    void MakeModules();
    const ModuleWidths &Modules() const { return modules_; }
    // The module string of the current Text and Typ.
    std::string MakeData();
    std::string DoCheckSumming(const std::string &data) const;
    BarProps OneBarProps(char module) const;

    // Size of the rotated symbol's bounding box.
    int GetCanvasWidth();
    int GetCanvasHeight();

    void DrawBarcode(BarcodeScreenCanvas &canvas);
    void DrawBarcode(BarcodePrintCanvas &canvas);

protected:
    virtual void DoChange();

private:
    template <class T> void setProperty(T &field, const T &value);
    int widthOf(const std::string &modules) const;
    // Line height and top of an element of the given kind.
    int elementTop(TBarLineType type) const;
    bool drawsCode() const;
    bool drawsTypeName() const;
    BarcodePoint typeNamePosition() const;

    void DoLines(const std::string &data, int width, BarcodeScreenCanvas &canvas);
    void DoLines(const std::string &data, int width, BarcodePrintCanvas &canvas);
    void DrawText(int width, BarcodeScreenCanvas &canvas);
    void DrawText(int width, BarcodePrintCanvas &canvas);

    int height_ = 0;
    std::string text_;
    int top_ = 0;
    int left_ = 0;
    int modul_ = 1;
    double ratio_ = 2.0;
    TBarcodeType typ_ = TBarcodeType::bcCodeEAN13;
    bool checksum_ = false;
    TCheckSumMethod checkSumMethod_ = TCheckSumMethod::csmModulo10;
    double angle_ = 0.0;
    TBarcodeOption showText_ = TBarcodeOption::bcoNone;
    BarcodeFont showTextFont_;
    TShowTextPosition showTextPosition_ = TShowTextPosition::stpTopLeft;
    BarcodeColor color_ = barcodeWhite;
    BarcodeColor colorBar_ = barcodeBlack;
    ModuleWidths modules_{1, 2, 3, 4};
};
